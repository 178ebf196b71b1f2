// One program run on each engine, and everything the runs leave compared:
// the differential test and the differential fuzz target share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "simulate/engines/engine.h"
#include "simulate/engines/profile_counts.h"

struct comparison_input {
    std::string image;                  // the image file's bytes
    std::string read_file;              // GET's bytes
    std::string answers;                // the console's standard input
    uint64_t limit = 100000;            // instructions in all
    std::vector<uint32_t> breakpoints;  // stop requests, each stop followed by going on
    std::vector<uint32_t> watched;
    // An interrupt is requested while GET reads byte number interrupt_at_read
    // (from 1) of read_file, as a signal arriving then would; 0: none.
    unsigned interrupt_at_read = 0;
    bool calls_tracked = false;  // the engines keep the shadow stack (shadow_stack.h)
    bool profiled = false;       // with the profile's counts, its functions those of the image's calls
};

// A word's profile counts, with its address.
struct profiled_word {
    uint32_t address;
    word_counts counts;
};

// What a run leaves: the whole machine, and every byte it wrote.
struct run_outcome {
    std::string stops;              // how each call of the run loop ended, with pc and inst
    std::string output;             // standard output: the console's stops and the statistics
    std::string written;            // write_file
    std::string commands;           // the step commands the console would have run
    std::string registers;          // reg, pc, dpc, inst and status, as text
    std::string shadow_calls;       // the shadow stack's depth and frames, as text
    std::vector<int64_t> counters;  // op_count, fnct_count, the three miss counts, taken, load-use
    std::vector<uint32_t> tags;     // fcache_tbl, then lcache_tbl
    std::vector<uint32_t> memory;
    std::vector<profiled_word> profile_words;  // those that counted anything, when profiled
    std::vector<call_context> contexts;
    std::map<std::pair<uint32_t, uint32_t>, uint64_t> calls;
};

// Runs `input` from a machine in its process-start state. The console runs
// no command: it records it.
run_outcome run_on(engine_kind engine, const comparison_input& input);

// The first thing in which two outcomes differ, as text, or "".
std::string first_difference(const run_outcome& a, const run_outcome& b);

// Runs `input` on each of `engines` and compares every pair: the first
// difference, naming the two engines, or "".
std::string engines_differ(const comparison_input& input,
                           std::span<const engine_kind> engines = all_engines());

// A program from arbitrary bytes, made to find what a block engine or a
// translating one gets wrong: stores into code ahead of and behind the
// store, into its own block and its own word, into other blocks run
// before; loops that rewrite their own code or a routine's and run it again
// thousands of times; straight runs longer than a block whose fetch lines
// collide; jumps into the middle of blocks and back; calls and returns; GET
// at the end of the data; undefined codes; console answers c, b and others;
// breakpoints, watched words, an interrupt and an instruction limit; calls
// tracked or not.
comparison_input program_from_bytes(const uint8_t* data, size_t size);
