// FMUL: the significands are split into 12-bit halves and three of the four
// partial products are summed; low x low is left out, the cross products are
// truncated, and a constant 2 stands in for rounding.
#include "simulate/fpu/float_unit.h"
#include "simulate/fpu/float_word.h"

uint32_t float_mul(uint32_t x, uint32_t y) {
    float_fields a = float_unpack(x);
    float_fields b = float_unpack(y);
    // An operand with exponent 0 is zero, whatever its fraction.
    if (!(a.mant & hidden_one) || !(b.mant & hidden_one)) return 0;
    uint32_t AH = a.mant >> 12, AL = a.mant & 0xFFF;
    uint32_t BH = b.mant >> 12, BL = b.mant & 0xFFF;
    uint32_t P = 2 * AH * BH + (AH * BL >> 11) + (AL * BH >> 11) + 2;
    return float_pack(a.sign ^ b.sign, a.exp + b.exp - 128, P);
}
