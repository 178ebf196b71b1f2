// The pseudo-instructions: mnemonics that stand for one or more
// instructions. Each one's expansion is written here once, as the assembler
// uses it and as its manual shows it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// LI, FLI, NOT and NEG read r0 as zero: a program that uses them keeps r0 at
// 0. B and HALT compare r0 with itself, which holds whatever r0 holds.
struct pseudo_instruction {
    std::string_view mnemonic;
    std::string_view operands;  // named as the expansion names them
    // Lines of assembly (separated by newlines) with those names in them; an
    // operand `name + k` is the operand's value plus k. Empty: computed (LI,
    // FLI, PUSH, POP).
    std::string_view expansion;
};

std::span<const pseudo_instruction> pseudo_instructions();

// The pseudo-instruction named by a mnemonic in any letter case, or null.
const pseudo_instruction* find_pseudo_instruction(std::string_view mnemonic);

// PUSH r1, ..., rn: sp -= n, the first register at the highest of the n
// words, the last at 0(sp). POP with the same list loads them back from the
// same words and adds n to sp.
std::vector<uint32_t> push_registers(std::span<const unsigned> registers);
std::vector<uint32_t> pop_registers(std::span<const unsigned> registers);

// LI rd, value for a value known where LI stands: the shortest of
//   ADDI rd, r0, value                              value fits 16 bits
//   ADDI rd, r0, m;  SLL rd, rd, k                  value = m << k, m fits 16 bits
//   ADDI rd, r0, a;  ADDI rd, rd, b                 value = a + b, -65536 to 65534
//   ADDI rd, r0, high;  SLL rd, rd, 16;  ADDI rd, rd, low    any other value
// where low is the value's low half sign-extended and high the rest.
std::vector<uint32_t> load_immediate(unsigned rd, uint32_t value);

// LI rd, value for a value that depends on what follows (a label further
// on): always the three words of the last form, so that its size is known.
std::vector<uint32_t> load_immediate_fixed(unsigned rd, uint32_t value);
