// Folded stacks (simulate --profile-folded): a line per call context that
// ran instructions of its own, its functions from the outermost joined by
// ';', a blank and the count, "main;render;shade 12345", sorted; the input
// of the usual flame-graph tools. The counts add up to TOTAL, and those of
// the lines ending in a function to its self count.
#pragma once

#include <string>
#include <vector>

#include "profile/profile_data.h"

struct folded_stack {
    std::vector<uint32_t> functions;  // from the outermost; no_profile_function for gathered contexts
    uint64_t instructions;
};
std::vector<folded_stack> folded_stacks(const run_profile& profile);

// A function's name in a stack ("[other]" for the contexts gathered past the limit).
std::string stack_name(const run_profile& profile, uint32_t function);

std::string folded_text(const run_profile& profile);
