// The primary opcodes and the CALC function codes by name, made from the
// instruction lists: opcode::JAL is 14, function_code::PUT is 30.
#pragma once

namespace opcode {
#define OPCODE(code, mnemonic, name, form) constexpr unsigned mnemonic = code;
#include "isa/opcodes.def"
#undef OPCODE
}  // namespace opcode

namespace function_code {
#define FUNCTION(code, mnemonic, name, form) constexpr unsigned mnemonic = code;
#include "isa/functions.def"
#undef FUNCTION

// The lowest code without an operation: a word of it does nothing but stop
// the run in step mode.
constexpr unsigned first_undefined = [] {
    bool defined[64] = {};
#define FUNCTION(code, mnemonic, name, form) defined[code] = true;
#include "isa/functions.def"
#undef FUNCTION
    unsigned code = 0;
    while (code < 64 && defined[code]) ++code;
    return code;
}();
}  // namespace function_code
