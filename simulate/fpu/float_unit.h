// The arithmetic of the floating-point unit: each instruction as a pure
// function of its operand words, bit for bit what the hardware gives, and the
// order in which FBL and FBLE compare float words.
#pragma once

#include <cstdint>

uint32_t float_add(uint32_t a, uint32_t b);  // FADD: a + b
uint32_t float_sub(uint32_t a, uint32_t b);  // FSUB: a - b
uint32_t float_mul(uint32_t a, uint32_t b);  // FMUL: a * b
uint32_t float_inv(uint32_t a);              // FINV: 1 / a
uint32_t float_sqrt(uint32_t a);             // FSQRT: square root of |a|, with a's sign

// FBL's order of float words: a word with the sign bit set is below every word
// without it; two non-negative words compare by magnitude (a < b), two
// negative words by reversed magnitude, equal ones included (a <= b).
constexpr bool float_word_less(uint32_t a, uint32_t b) {
    constexpr uint32_t sign = 0x80000000;
    return (a | sign) < (b ^ sign) || a >= (b | sign);
}
