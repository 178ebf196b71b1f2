// Taylor polynomials of the sine and cosine on [0, pi/4].
#pragma once

// The polynomial for angle t (mode non-zero: cosine, 0: sine) before its
// final rounding: powers of t rounded to single precision, quotients and
// partial sums in extended precision, left to right.
long double sincos_series(float t, int mode);

// The polynomial rounded once to single precision.
float calc_sincos(float t, int mode);
