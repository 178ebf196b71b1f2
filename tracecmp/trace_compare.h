// Two traces compared line by line, instruction against instruction, in the
// fields that both have (or those asked for): the first differences with the
// instructions before them, and an early end of either.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "disasm/disassembler.h"
#include "tracecmp/trace_file.h"
#include "tracecmp/trace_format.h"

struct compare_options {
    std::array<bool, trace_fields> fields{};  // those to compare; none set: every field both files have
    uint64_t max = 1;                         // differences reported before the comparison stops
    const address_names* labels = nullptr;    // of the image's map, for the disassembly
};

// Compares `expected` with `actual`, both opened, writing the report of
// each difference to `out`. `progress` is called after every block read.
// Returns the exit status: 0 when the traces agree, 1 when they differ or
// one ends before the other, 2 on an error (malformed line, unreadable
// file, a field asked for that a file lacks), whose message goes to
// `errors`.
int compare_traces(trace_file& expected, trace_file& actual, const compare_options& options, FILE* out,
                   FILE* errors, const std::function<void()>& progress);
