// The primary opcodes and the CALC function codes by name, made from the
// instruction lists: opcode::JAL is 14, function_code::PUT is 30.
#pragma once

namespace opcode {
#define OPCODE(code, mnemonic, name, form, effect) constexpr unsigned mnemonic = code;
#include "isa/opcodes.def"
#undef OPCODE
}  // namespace opcode

namespace function_code {
#define FUNCTION(code, mnemonic, name, form, effect) constexpr unsigned mnemonic = code;
#include "isa/functions.def"
#undef FUNCTION
}  // namespace function_code
