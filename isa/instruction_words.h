// Whole instruction words, one builder per instruction that programs made in
// code need, with the operands in assembly order. Tests build their images
// with these; a test that pins an encoding writes its words out instead.
#pragma once

#include <cstdint>

#include "isa/codes.h"
#include "isa/encoding.h"

namespace function_code {
// The lowest code without an operation: a word of it does nothing but stop
// the run in step mode.
constexpr unsigned first_undefined = [] {
    bool defined[function_count] = {};
#define FUNCTION(code, mnemonic, name, form, effect) defined[code] = true;
#include "isa/functions.def"
#undef FUNCTION
    unsigned code = 0;
    while (code < function_count && defined[code]) ++code;
    return code;
}();
}  // namespace function_code

namespace encode {

// JAL r0, -1: a jump to itself, which ends the run.
constexpr uint32_t end_of_run = encode_word(opcode::JAL, 0, 0, -1);
// ADDI r0, r0, 0.
constexpr uint32_t no_op = encode_word(opcode::ADDI, 0, 0, 0);
// A CALC word with an undefined function code: it only stops the run.
constexpr uint32_t undefined_function = encode_calc(function_code::first_undefined, 0, 0, 0);

constexpr uint32_t addi(unsigned rt, unsigned rs, int32_t imm) {
    return encode_word(opcode::ADDI, rs, rt, imm);
}
// LOAD rt, imm(rs) and STORE rt, imm(rs).
constexpr uint32_t load(unsigned rt, int32_t imm, unsigned rs) {
    return encode_word(opcode::LOAD, rs, rt, imm);
}
constexpr uint32_t store(unsigned rt, int32_t imm, unsigned rs) {
    return encode_word(opcode::STORE, rs, rt, imm);
}
constexpr uint32_t get(unsigned rd) { return encode_calc(function_code::GET, rd, 0, 0); }
constexpr uint32_t put(unsigned rd, unsigned rs) { return encode_calc(function_code::PUT, rd, rs, 0); }
// Shifts by n, 0 to 31: the group's code for n >> 2, n & 3 in bits 1 to 0.
constexpr uint32_t sll(unsigned rd, unsigned rs, unsigned n) {
    return encode_calc(function_code::SLL0 + (n >> 2), rd, rs, 0, n & 3);
}
constexpr uint32_t srr(unsigned rd, unsigned rs, unsigned n) {
    return encode_calc(function_code::SRR0 + (n >> 2), rd, rs, 0, n & 3);
}

}  // namespace encode
