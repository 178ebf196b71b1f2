// The text of the error evaluation report.
#pragma once

#include <cstdint>
#include <string>

#include "fpucheck/evaluation.h"

extern const char report_title[];  // the first line, without its newline

// The four lines shown for a new record of `op`: a separator, the operands,
// the processor's and the expected result, and the error with its unit.
std::string report_block(operation op, uint32_t a, uint32_t b, uint32_t r, const result_error& e);

// The same four lines for a result of the hardware that differs from the
// model's, with the number of its line in the results file between the
// separator and the operands: `label` names the operation ("add", "sin"),
// `got` is the hardware's word, `expected` the model's.
std::string mismatch_block(const char* label, uint64_t line, uint32_t a, uint32_t b, uint32_t got,
                           uint32_t expected);
