// The argument reduction of SIN and COS: any angle folded into [0, pi/4],
// with what to take of the folded angle. The simulator finishes it on the
// CORDIC unit, the sine test program on Taylor polynomials.
#pragma once

#include <bit>
#include <cstdint>

// The fold constants, host doubles.
constexpr double pi = 3.141592653589793;
constexpr double two_pi = 6.283185307179586;
constexpr double half_pi = 1.5707963267948966;
constexpr double quarter_pi = 0.7853981633974483;

static_assert(std::bit_cast<uint64_t>(pi) == 0x400921FB54442D18);
static_assert(std::bit_cast<uint64_t>(two_pi) == 0x401921FB54442D18);
static_assert(std::bit_cast<uint64_t>(half_pi) == 0x3FF921FB54442D18);
static_assert(std::bit_cast<uint64_t>(quarter_pi) == 0x3FE921FB54442D18);

// The function of an angle in [0, pi/4] that gives the wanted result, and
// whether that result is to be negated.
struct folded_angle {
    float angle;
    bool cosine;  // take the cosine of angle, else its sine
    bool negative;
};

// sin(x) = (negative ? -1 : 1) * (cosine ? cos : sin)(angle). Whole turns
// go as 2 * single pi (sub_2pi), then the sign, pi/2 and pi/4 folds, each
// folded value rounded to single precision. Every comparison is strict, so
// a NaN passes through unchanged; an infinity is never reduced, and the
// caller must not pass one.
folded_angle fold_for_sine(float x);

// The same for cos(x).
folded_angle fold_for_cosine(float x);
