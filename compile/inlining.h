// Inlining: each call of a small static function replaced by a copy of its
// code, its arguments and its result joined to the caller's registers, so
// that the call, the return, the moves into the argument registers and the
// saved registers around the call all go.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "compile/intermediate.h"

void inline_small_functions(std::vector<function_code>& functions);

// The functions that something still calls or takes the address of, from
// main and from the labels that data holds.
std::set<std::string> functions_in_use(const std::vector<function_code>& functions,
                                       const std::set<std::string>& data_labels);
