// Execution counters and the two cache models beside the memory.
#pragma once

#include <cstdint>
#include <string>

#include "simulate/machine.h"

extern int64_t op_count[opcode_count];
extern int64_t fnct_count[function_count];

// Each cache model holds one address per line, the line of an address being
// its low bits: a look-up of another address with the same low bits misses.
constexpr uint32_t cache_lines = 4096;
constexpr uint32_t cache_line(uint32_t address) { return address & (cache_lines - 1); }

extern uint32_t fcache_tbl[cache_lines];
extern int64_t fcache_count;   // instruction-fetch misses (FERR)
extern int64_t pfcache_count;  // of them, misses after a taken branch or jump (PFERR)
extern uint32_t lcache_tbl[cache_lines];
extern int64_t lcache_count;  // LOAD misses (LERR)

// What a timing model charges beyond each instruction's own cycles: the
// conditional branches taken, and the LOADs whose destination register the
// word after them reads. The block and translating engines count them
// always, at no cost; the table loop only while engines/profile_counts.h
// asks it to.
extern int64_t taken_branch_count;
extern int64_t load_use_count;

// Called by every miss of the fetch model with the address looked up (within
// memory) and whether it was not the next word: a profile's attribution of
// FERR and PFERR to words. Null when nobody asks.
extern void (*fetch_miss_hook)(uint32_t address, bool after_jump);

// A miss of the fetch model changes a tag: it advances the epoch
// (core/epoch.h), so that a fast engine sees that its look-ups may miss.
uint32_t fetch_miss(uint32_t from, uint32_t next);

// From now on every change of a fetch tag calls `hook` with the line and the
// address that it held before, so that an engine that relies on particular
// look-ups hitting hears of exactly those that no longer would.
void on_fetch_tag_change(void (*hook)(uint32_t line, uint32_t old_tag));

// The instruction at `from` moved on to `next` (from + dpc): the fetch model
// looks `next` up, counting a miss (PFERR too unless next is from + 1) when
// its line holds another address. Returns the address of the next
// instruction: `next`, or, when it left the memory, `next` wrapped, with the
// message raised. Every tag is an address within memory, so a hit also
// tells that next stayed inside.
inline uint32_t fetch_next(uint32_t from, uint32_t next) {
    if (fcache_tbl[cache_line(next)] == next) [[likely]]
        return next;
    return fetch_miss(from, next);
}

// A LOAD of word w counts a miss when w is not in its line.
inline void load_cache_lookup(uint32_t w) {
    uint32_t& line = lcache_tbl[cache_line(w)];
    if (line != w) {
        ++lcache_count;
        line = w;
    }
}

// A STORE brings its word into the data model without counting.
inline void store_cache_record(uint32_t w) { lcache_tbl[cache_line(w)] = w; }

// The statistics table printed after a normal end, and printed on standard
// output.
std::string statistics_table();
void print_statistics();

void reset_statistics();
