// FADD and FSUB: a sign-magnitude adder. The operand of smaller magnitude is
// shifted right by the exponent difference, with no guard, round or sticky
// bits, and float_pack truncates the sum or difference.
#include "simulate/fpu/float_unit.h"
#include "simulate/fpu/float_word.h"

uint32_t float_add(uint32_t x, uint32_t y) {
    // Order by magnitude: exponent and fraction bits compare as the
    // magnitudes do. Equal magnitudes make x the larger.
    bool x_larger = (x & 0x7FFFFFFF) >= (y & 0x7FFFFFFF);
    float_fields L = float_unpack(x_larger ? x : y);
    float_fields S = float_unpack(x_larger ? y : x);
    unsigned d = L.exp - S.exp;
    // Shifted by 24 places or more, the smaller operand has no effect.
    uint32_t A = d <= 23 ? S.mant >> d : 0;
    uint32_t W = L.sign == S.sign ? L.mant + A : L.mant - A;
    return float_pack(L.sign, L.exp, W);
}

// a - b is a + (-b), for every pair of words.
uint32_t float_sub(uint32_t a, uint32_t b) { return float_add(a, b ^ float_sign_bit); }
