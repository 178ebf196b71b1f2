// Fields of the processor's 32-bit instruction word, decoded in one place.
//
//   31..28 op   27..22 rs   21..16 rt (or cimm)   15..10 rd   15..0 imm
//   7..2 fnct (CALC)   4..0 shamt (shift groups)
#pragma once

#include <cstdint>

constexpr unsigned op(uint32_t word) { return word >> 28; }
constexpr unsigned rs(uint32_t word) { return (word >> 22) & 63; }
constexpr unsigned rt(uint32_t word) { return (word >> 16) & 63; }
constexpr unsigned rd(uint32_t word) { return (word >> 10) & 63; }
constexpr unsigned fnct(uint32_t word) { return (word >> 2) & 63; }
constexpr unsigned shamt(uint32_t word) { return word & 31; }

// Sign-extended immediates: imm is bits 15..0, cimm bits 21..16.
constexpr int32_t imm(uint32_t word) { return static_cast<int16_t>(word & 0xFFFF); }
constexpr int32_t cimm(uint32_t word) { return static_cast<int32_t>(word << 10) >> 26; }

// The formats of the instruction set, as named in opcodes.def and functions.def.
enum class format {
    immediate,         // ADDI rt, rs, imm
    calc,              // opcode 1: the function code decides
    memory,            // LOAD/STORE rt, imm(rs)
    constant_branch,   // BEI rs, cimm, target
    register_branch,   // BE rs, rt, target
    jump_link,         // JAL rt, target
    jump_register,     // JR rs, imm
    three_register,    // ADD rd, rs, rt
    two_register,      // FINV rd, rs
    destination_only,  // GET rd
    shift,             // SLL rd, rs, amount
};

// Building words: every field masked to its width.
constexpr uint32_t encode_word(unsigned op, unsigned rs, unsigned rt, int32_t imm) {
    return (op & 15u) << 28 | (rs & 63u) << 22 | (rt & 63u) << 16 | (static_cast<uint32_t>(imm) & 0xFFFF);
}
constexpr uint32_t encode_calc(unsigned fnct, unsigned rd, unsigned rs, unsigned rt, unsigned low_bits = 0) {
    return 1u << 28 | (rs & 63u) << 22 | (rt & 63u) << 16 | (rd & 63u) << 10 | (fnct & 63u) << 2 |
           (low_bits & 3u);
}
