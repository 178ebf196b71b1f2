// Execution counters and the two cache models beside the memory.
#pragma once

#include <atomic>
#include <cstdint>

#include "simulate/machine.h"

extern int64_t op_count[16];
extern int64_t fnct_count[64];
extern uint32_t fcache_tbl[4096];
extern int64_t fcache_count;   // instruction-fetch misses (FERR)
extern int64_t pfcache_count;  // of them, misses after a taken branch or jump (PFERR)
extern uint32_t lcache_tbl[4096];
extern int64_t lcache_count;  // LOAD misses (LERR)

// Misses of the fetch model since the process started, never reset: its tags
// change only on a miss (or a reset), so a block of the block engine whose
// lines were all present when this count stood at some value finds them
// present again while it stands there. An interrupt request moves it too
// (from a signal handler, hence atomic): the fast engine then leaves its hot
// path at the next block exit, where it finds the request, and its hot path
// looks for nothing else.
extern std::atomic<uint64_t> fetch_tag_changes;

uint32_t fetch_miss(uint32_t from, uint32_t next);

// The instruction at `from` moved on to `next` (from + dpc): the fetch model
// looks `next` up, counting a miss (PFERR too unless next is from + 1) when
// its line holds another address. Returns the address of the next
// instruction: `next`, or, when it left the memory, `next` wrapped, with the
// message raised. Every tag is an address within memory, so a hit also
// tells that next stayed inside.
inline uint32_t fetch_next(uint32_t from, uint32_t next) {
    if (fcache_tbl[next & 0xFFF] == next) [[likely]]
        return next;
    return fetch_miss(from, next);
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
