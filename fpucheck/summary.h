// What a bounded run counts as it goes, and the summary it prints at its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fpucheck/evaluation.h"
#include "fpucheck/operands.h"
#include "fpucheck/operations.h"

// The pair that set a record: its number in the run, from 1, and its words.
struct record_pair {
    uint64_t number = 0;  // 0: no record yet
    uint32_t a = 0, b = 0;
};

struct operation_tally {
    error_records records;
    uint64_t evaluated = 0;  // pairs inside the bound
    record_pair largest, smallest;
};

struct run_tally {
    uint32_t seed = 0;
    std::vector<operation> operations;  // those evaluated, in order
    operation_tally tallies[operation_count];
    uint64_t tested = 0;  // pairs whose results were looked at
    double seconds = 0;   // from the first cycle to the end
};

// Notes in the tally what evaluate_result found for pair number `number`.
void count_result(operation_tally& tally, const pair_verdict& verdict, uint64_t number, operand_pair pair);

// The summary: a rule, "SUMMARY", then one "name : value" line for each
// figure, the last saying how the run ended (`ending`).
std::string summary_text(const run_tally& tally, const std::string& ending);
