// Writing an allocated function as assembly: its frame as the calling
// convention lays it out (ENTER, the saved registers, LEAVE), each
// instruction, and a comment with the C source of each statement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compile/intermediate.h"

struct emitted_function {
    std::string text;   // with its switch tables before it
    int64_t words = 0;  // at most, as the assembler places them (LI as three words)
};

// `heading` is the comment line above the function (its C declaration).
// With `far_calls`, a call goes through t22 and a stub before the function
// (LI, then CALL of the stub, which jumps on), for code too long for JAL's
// reach.
emitted_function emit_function(const function_code& f, const std::string& heading, bool far_calls);
