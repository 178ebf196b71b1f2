// The error of one processor result against the host's double result, in
// last-place units, and the records that decide what is shown.
#pragma once

#include <cstdint>
#include <string>

#include "fpucheck/operations.h"

struct result_error {
    bool evaluated;     // operands and exact result lie inside the bound
    double exact;       // the host's result in double
    double result;      // the processor's result as a double
    uint32_t expected;  // the word that holds exact, truncated; shown, not compared
    double err;         // signed: > 0 too large in magnitude, < 0 too small; 0 when not evaluated
    double unit;        // a last-place unit of the magnitudes involved
    double pct;         // err in percent of unit
};

// Compares the result word r of `op` on a and b (b unused by the one-operand
// operations) with the host's result. Operands or results at or beyond the
// bound just under 2^127 are not evaluated: they get err 0.
result_error measure_result(operation op, uint32_t a, uint32_t b, uint32_t r);

// The largest and the smallest percentage of one operation in a run so far,
// and the magnitude at which a record stops the run.
struct error_records {
    double largest = 0.0;
    double smallest = 0.0;
    double threshold = 100.0;
};

enum class record_outcome {
    none,    // no new record: nothing is shown
    record,  // a new record: its report block is shown
    stop,    // a new record at or beyond the threshold in magnitude: shown, then the run ends
};

// Notes pct in the records and tells what follows from it.
record_outcome record_error(error_records& records, double pct);

struct pair_verdict {
    record_outcome outcome;
    std::string block;  // the report block; empty when outcome is none
    result_error error;
};

// The whole evaluation of one result of a pair within a run.
pair_verdict evaluate_result(error_records& records, operation op, uint32_t a, uint32_t b, uint32_t r);
