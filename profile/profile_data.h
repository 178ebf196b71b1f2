// The profile of one run of an image, as simulate collects it and its files
// show it: the image's functions, the counts of every word, the instructions
// by call context and the calls between functions.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "isa/symbol_map.h"

// The words [start, end) of memory, named after the label at start or, for
// want of one, "@START".
struct profile_function {
    std::string name;
    uint32_t start, end;
};

// A word's counts; `cycles` only under a timing model.
struct profile_word {
    uint32_t address;
    uint64_t executions, ferr, pferr, lerr, cycles;
};

// One call context: a function (an index into `functions`, or
// no_profile_function for the root and the context that gathers what no
// longer had one of its own) below the context of the call it ran in.
struct profile_context {
    uint32_t parent;
    uint32_t function;
    uint64_t instructions;
};
constexpr uint32_t no_profile_function = UINT32_MAX;

struct run_profile {
    std::string image_name;
    std::optional<image_stamp> image;
    bool ended = true;  // false: the run was aborted from the console
    uint64_t total = 0, ferr = 0, pferr = 0, lerr = 0;
    std::optional<double> clock_mhz;  // a timing model's; then the cycles count
    uint64_t cycles = 0;
    std::vector<profile_function> functions;  // ascending, the first at 0, the last to the end of memory
    std::vector<profile_word> words;          // those with any count, ascending
    std::vector<profile_context> contexts;    // [0] the root; a parent comes before its children
    std::map<std::pair<uint32_t, uint32_t>, uint64_t> calls;  // (caller, callee) to the calls made
    uint64_t calls_not_followed = 0;                          // nested too deep for the call contexts
};
