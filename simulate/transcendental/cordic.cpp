#include "simulate/transcendental/cordic.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "simulate/transcendental/scaling.h"

namespace cordic {
std::array<float, cordic_steps> a;
float r;
}  // namespace cordic

namespace {

constexpr uint32_t one_pattern = 0x3F800000;  // 1.0f

// x * 2^-i by lowering the exponent field, as the hardware's shifts would.
inline float scaled_down(float x, int i) { return pow_2(std::bit_cast<uint32_t>(x), -i); }

}  // namespace

void cordic_init() {
    using cordic::a;
    using cordic::r;
    r = 1.0f;
    for (int i = 0; i < cordic_steps; ++i) {
        const float t = pow_2(one_pattern, -i);
        a[i] = static_cast<float>(std::atan(static_cast<double>(t)));
        // The gain factor is multiplied in extended precision and rounded once.
        r = static_cast<float>(static_cast<long double>(std::cos(static_cast<double>(a[i]))) * r);
    }
}

float cordic_sin_cos(int flag, float theta) {
    using cordic::a;
    float x = cordic::r;
    float y = 0.0f;
    // The accumulated angle stays in extended precision, where every partial
    // sum of the table is exact.
    long double z = 0.0L;
    for (int i = 0; i < cordic_steps; ++i) {
        const float xs = scaled_down(x, i);
        const float ys = scaled_down(y, i);
        // Both new values come from the old pair; each single-precision
        // operation is exact and then rounded once. A tie, and a NaN theta,
        // turn the negative way.
        if (theta > z) {
            x = x - ys;
            y = y + xs;
            z += a[i];
        } else {
            x = x + ys;
            y = y - xs;
            z -= a[i];
        }
    }
    return flag ? x : y;
}
