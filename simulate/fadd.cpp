// FADD and FSUB: a sign-magnitude adder. The operand of smaller magnitude is
// shifted right by the exponent difference, with no guard, round or sticky
// bits, and float_pack truncates the sum or difference.
#include "float_unit.h"
#include "float_word.h"
#include "machine.h"

namespace {

uint32_t add_fields(float_fields a, float_fields b) {
    // Order by magnitude; equal magnitudes make a the larger.
    bool a_larger = a.exp > b.exp || (a.exp == b.exp && a.mant >= b.mant);
    const float_fields& L = a_larger ? a : b;
    const float_fields& S = a_larger ? b : a;
    unsigned d = L.exp - S.exp;
    uint32_t W = L.mant;
    // Shifted by 24 places or more, the smaller operand has no effect.
    if (d <= 23) {
        uint32_t A = S.mant >> d;
        W = L.sign == S.sign ? W + A : W - A;
    }
    return float_pack(L.sign, L.exp, W);
}

}  // namespace

uint32_t float_add(uint32_t a, uint32_t b) { return add_fields(float_unpack(a), float_unpack(b)); }

// a - b is a + (-b), for every pair of words.
uint32_t float_sub(uint32_t a, uint32_t b) { return add_fields(float_unpack(a), float_unpack(b ^ float_sign_bit)); }

void fadd() { reg[rd(inst)] = float_add(reg[rs(inst)], reg[rt(inst)]); }
void fsub() { reg[rd(inst)] = float_sub(reg[rs(inst)], reg[rt(inst)]); }
