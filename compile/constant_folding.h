// Constant folding: an operation on constants becomes its value, computed
// as the processor computes it (32-bit integers that wrap; float words by
// the floating-point unit's own functions).
#pragma once

#include <cstdint>

#include "compile/diagnostics.h"
#include "compile/syntax_tree.h"
#include "compile/types.h"

// A constant of integer type `t` as the expressions keep it: signed types
// as int32_t values, unsigned as uint32_t, _Bool as 0 or 1.
int64_t normalised_integer(int64_t value, const type* t);

// `e` itself, or its value when its operands are constants. Division by a
// constant 0 is left for the program to do.
expression_ptr fold_constants(expression_ptr e, diagnostics& errors);

// What the conversions compute on constant words, where the result is
// known here (false where only the running program's library routine can
// say, beyond 2^24 or out of range).
bool integer_to_float_word(int64_t value, uint32_t& word);
bool float_word_to_integer(uint32_t word, bool to_unsigned, int64_t& value);
