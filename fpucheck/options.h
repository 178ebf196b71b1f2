// fpucheck's command line. Without options it is the classic endless test of
// the adder; every option goes beyond it. Arguments that are no options are
// ignored, as they always were.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fpucheck/operations.h"
#include "fpucheck/unit_operations.h"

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
    std::optional<double> cycle_timeout;
    // --vectors FILE: the test vectors of vector_operations, with `pairs`
    // random pairs each (default_vector_pairs when not given).
    std::string vectors;
    std::vector<const unit_operation*> vector_operations;
    std::string check_results;  // --check-results FILE

    bool bounded() const { return pairs != 0 || seconds != 0; }
    // The seconds a simulator run may take, 0 for no limit: a bounded run
    // must end, so it has one unless --cycle-timeout gives another.
    double cycle_limit() const { return cycle_timeout.value_or(bounded() ? default_cycle_timeout : 0); }

    static constexpr double default_cycle_timeout = 60;
    static constexpr uint64_t default_vector_pairs = 10000;
};

constexpr uint32_t max_batch = 1 << 20;

// The options of `argv`. On an unknown option or a bad value writes a
// message naming it to standard error and returns nothing.
std::optional<run_options> parse_options(int argc, char** argv);

extern const char usage_text[];
