// What each function of a profile cost: its own words' counts (self), the
// instructions run while it was on the call stack (inclusive, counting a
// recursion once), the calls of it, and the calls between it and others.
#pragma once

#include <cstdint>
#include <vector>

#include "profile/profile_data.h"

struct call_edge {
    uint32_t function;  // the caller or the callee
    uint64_t calls;
    uint64_t inclusive;  // a callee's instructions while called from here (outermost calls)
};

struct function_cost {
    uint32_t function;  // its index in run_profile::functions
    uint64_t self = 0, inclusive = 0, calls = 0;
    uint64_t ferr = 0, pferr = 0, lerr = 0, cycles = 0;
    std::vector<call_edge> callers, callees;  // by calls, the most first
};

// Every function that ran, was called or caused a cache event, by self
// instructions (the most first), then by address.
std::vector<function_cost> function_costs(const run_profile& profile);

// Each call context's instructions with those of the contexts below it.
std::vector<uint64_t> subtree_totals(const std::vector<profile_context>& contexts);

// The function of the word at `address`.
uint32_t function_at(const run_profile& profile, uint32_t address);
