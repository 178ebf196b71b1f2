#include "sinprobe/sine_series.h"

long double sincos_series(float t, int mode) {
    const float t2 = t * t;
    const float t3 = t * t2;
    const float t4 = t2 * t2;
    const float t5 = t2 * t3;
    const float t6 = t3 * t3;
    const float t7 = t3 * t4;
    const float t8 = t4 * t4;
    const float t9 = t4 * t5;
    // The factorials are exact in every host format; each float operand is
    // widened before its division.
    if (mode != 0) return 1.0L - t2 / 2.0L + t4 / 24.0L - t6 / 720.0L + t8 / 40320.0L;
    return static_cast<long double>(t) - t3 / 6.0L + t5 / 120.0L - t7 / 5040.0L + t9 / 362880.0L;
}

float calc_sincos(float t, int mode) { return static_cast<float>(sincos_series(t, mode)); }
