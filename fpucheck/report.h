// The text of the error evaluation report.
#pragma once

#include <cstdint>
#include <string>

#include "fpucheck/evaluation.h"

extern const char report_title[];  // the first line, without its newline

// The four lines shown for a new record of `op`: a separator, the operands,
// the processor's and the expected result, and the error with its unit.
std::string report_block(operation op, uint32_t a, uint32_t b, uint32_t r, const result_error& e);
