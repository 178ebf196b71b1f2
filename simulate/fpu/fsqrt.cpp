// FSQRT: the tangent line of the root at the midpoint a of the significand's
// 1/256 interval (doubled for an odd exponent), sqrt(m) ~ (sqrt(a) + m/sqrt(a)) / 2.
// Two seeds give 1/sqrt(a) and sqrt(a); one multiplication, a shift and an
// addition give the result significand.
#include "simulate/fpu/float_seeds.h"
#include "simulate/fpu/float_unit.h"
#include "simulate/fpu/float_word.h"

uint32_t float_sqrt(uint32_t x) {
    float_fields a = float_unpack(x);
    uint32_t M = a.mant;
    // Exponent 0 gives zero, whatever the sign and fraction.
    if (!(M & hidden_one)) return 0;
    unsigned p = a.exp & 1;  // an odd exponent doubles the significand to root
    uint32_t K = ((M >> 14) & 0x1FE) | 0x201;
    sqrt_seed_pair seed = sqrt_seeds[p][(K >> 1) & 0xFF];
    uint32_t U = static_cast<uint32_t>((uint64_t{M >> 1} * seed.y0) >> 11);  // m / sqrt(a)
    uint32_t V = U << p;
    uint32_t S = 4 * seed.z0 + V;
    return float_pack(a.sign, (a.exp >> 1) + 64, S);
}
