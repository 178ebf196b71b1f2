// Exponent-field scaling and the coarse angle reduction of SIN and COS,
// shared with the sine test program.
#pragma once

#include <cstdint>

// The single-precision number whose pattern is `value` + k * 2^23 (mod 2^32):
// k added to the sign-and-exponent field, the fraction left alone. It equals
// value * 2^k while the exponent field stays within 1 to 254.
float pow_2(uint32_t value, int k);

// One coarse reduction step: for |x| >= 4 subtracts (single pi / 2) * 2^e,
// a whole number of turns of 2 * single pi, where 2^e <= |x| < 2^(e+1).
float sub_2pi(float x);
