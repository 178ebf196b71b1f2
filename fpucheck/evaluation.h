// The error of one processor sum against the host's double sum, in units of
// the last place of the operands, and the records that decide what is shown.
#pragma once

#include <cstdint>
#include <string>

struct sum_error {
    double sum;         // da + db in double
    double result;      // the processor's sum as a double
    uint32_t expected;  // the word that holds sum, truncated; shown, not compared
    double err;         // signed: > 0 too large in magnitude, < 0 too small
    double unit;        // a last-place unit of the largest magnitude involved
    double pct;         // err in percent of unit
};

// Compares the result word r with the double sum of a and b. Pairs with an
// operand or a sum at or beyond the bound just under 2^127 get err 0.
sum_error measure_sum(uint32_t a, uint32_t b, uint32_t r);

// The largest and the smallest percentage of a run so far.
struct error_records {
    double largest = 0.0;
    double smallest = 0.0;
};

enum class record_outcome {
    none,    // no new record: nothing is shown
    record,  // a new record: its report block is shown
    stop,    // a new record of 100 % or more in magnitude: shown, then the run ends
};

// Notes pct in the records and tells what follows from it.
record_outcome record_error(error_records& records, double pct);

struct pair_verdict {
    record_outcome outcome;
    std::string block;  // the report block; empty when outcome is none
};

// The whole evaluation of one pair and its result word within a run.
pair_verdict evaluate_pair(error_records& records, uint32_t a, uint32_t b, uint32_t r);
