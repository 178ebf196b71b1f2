// FINV: one Newton-Raphson step y1 = y0 * (2 - m * y0) in fixed point, from an
// 11-bit seed for the midpoint of the significand's 1/512 interval. Every
// shift truncates, and 4 units added to the constant 2 make up for it.
#include "simulate/fpu/float_seeds.h"
#include "simulate/fpu/float_unit.h"
#include "simulate/fpu/float_word.h"

uint32_t float_inv(uint32_t x) {
    float_fields a = float_unpack(x);
    uint64_t M = a.mant;
    uint32_t K = ((M >> 13) & 0x3FE) | 0x401;
    uint64_t Y0 = reciprocal_seeds[(K >> 1) & 0x1FF];
    uint64_t T = (Y0 * (M >> 1)) >> 10;  // m * y0, 1.0 as 2^23
    uint64_t D = 0x1000004 - T;          // 2 - m * y0 (plus 4 units), 2.0 as 2^24
    uint32_t Y1 = static_cast<uint32_t>((Y0 * D) >> 10);
    // 255 - e is the reciprocal's exponent field for significand 1, one too
    // many otherwise; float_pack takes the difference off.
    return float_pack(a.sign, 255 - a.exp, Y1);
}
