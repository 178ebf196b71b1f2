// The expressions of #if and #elif, after `defined` and the macros are
// replaced: integers as wide as 64 bits, signed or unsigned as C says.
#pragma once

#include <cstdint>
#include <vector>

#include "compile/diagnostics.h"
#include "compile/tokens.h"

struct preprocessor_value {
    int64_t value = 0;
    bool is_unsigned = false;
};

// Names left in the expression count 0. Errors go to `errors`, and give 0.
preprocessor_value evaluate_condition(const std::vector<token>& tokens, diagnostics& errors);
