// Execution counters and the two cache models beside the memory.
#pragma once

#include <cstdint>

#include "simulate/machine.h"

extern int64_t op_count[16];
extern int64_t fnct_count[64];
extern uint32_t fcache_tbl[4096];
extern int64_t fcache_count;   // instruction-fetch misses (FERR)
extern int64_t pfcache_count;  // of them, misses after a taken branch or jump (PFERR)
extern uint32_t lcache_tbl[4096];
extern int64_t lcache_count;  // LOAD misses (LERR)

// Looks the next instruction (pc, after dpc was added) up in the fetch model.
inline void fetch_cache_lookup() {
    uint32_t& line = fcache_tbl[static_cast<uint32_t>(pc) & 0xFFF];
    if (line != static_cast<uint32_t>(pc)) {
        if (dpc != 1) ++pfcache_count;
        ++fcache_count;
        line = static_cast<uint32_t>(pc);
    }
}

// A LOAD of word w counts a miss when w is not in its line.
inline void load_cache_lookup(uint32_t w) {
    uint32_t& line = lcache_tbl[w & 0xFFF];
    if (line != w) {
        ++lcache_count;
        line = w;
    }
}

// A STORE brings its word into the data model without counting.
inline void store_cache_record(uint32_t w) { lcache_tbl[w & 0xFFF] = w; }

// The statistics table, printed on standard output after a normal end.
void print_statistics();

void reset_statistics();
