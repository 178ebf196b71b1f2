// The CORDIC rotation unit behind SIN and COS: 30 rotation steps on host
// single-precision numbers, scaled through their exponent fields.
#pragma once

#include <array>

constexpr int cordic_steps = 30;

// The unit's two constants, written once by cordic_init and only read after
// it.
namespace cordic {
// a[i] = arctan(2^-i), rounded to single precision.
extern std::array<float, cordic_steps> a;
// The gain: the product of cos(a[i]), rounded to single precision after each
// factor. It is the rotation's starting X, so no scaling follows it.
extern float r;
}  // namespace cordic

// Fills the angle table and the gain; run once at start-up.
void cordic_init();

// Rotates (r, 0) towards theta (radians, meant for 0 to pi/4) in 30 steps.
// Returns the cosine (final X) when flag is non-zero, else the sine (final Y).
float cordic_sin_cos(int flag, float theta);
