// fpucheck's command line. Without options it is the classic endless test of
// the adder; every option goes beyond it. Arguments that are no options are
// ignored, as they always were.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "fpucheck/operations.h"

struct run_options {
    bool any = false;  // whether any option was given
    bool help = false;
    bool version = false;
    std::optional<uint32_t> seed;
    uint64_t pairs = 0;                                 // 0: no limit
    double seconds = 0;                                 // 0: no limit
    std::vector<operation> operations{operation::add};  // in the order of the table
    std::optional<double> max_error;
    uint32_t batch = 1;
    int jobs = 1;

    bool bounded() const { return pairs != 0 || seconds != 0; }
};

constexpr uint32_t max_batch = 1 << 20;

// The options of `argv`. On an unknown option or a bad value writes a
// message naming it to standard error and returns nothing.
std::optional<run_options> parse_options(int argc, char** argv);

extern const char usage_text[];
