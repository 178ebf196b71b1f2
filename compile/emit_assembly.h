// Writing an allocated function as assembly: its frame as the calling
// convention lays it out (ENTER, the saved registers, LEAVE), each
// instruction, and a comment with the C source of each statement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compile/intermediate.h"

struct emitted_function {
    std::string text;  // with its switch tables before it
};

// `heading` is the comment line above the function (its C declaration).
emitted_function emit_function(const function_code& f, const std::string& heading);
