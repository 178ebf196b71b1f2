// The CORDIC unit: its start-up tables and the 30 rotation steps, with the
// accumulated angle on integers and the two coordinates in single precision.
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
constexpr uint32_t sign_pattern = 0x80000000;

// The angle table as integers: a[i] * 2^angle_scale, each exact, so that
// their sums are the same as in any precision that holds them all.
std::array<int64_t, cordic_steps> scaled_a;
double angle_scale;  // 2^the scale

}  // namespace

void cordic_init() {
    using cordic::a;
    using cordic::r;
    r = 1.0f;
    int scale = 0;
    for (int i = 0; i < cordic_steps; ++i) {
        const float t = pow_2(one_pattern, -i);
        a[i] = static_cast<float>(std::atan(static_cast<double>(t)));
        // The gain factor is multiplied in extended precision and rounded once.
        r = static_cast<float>(static_cast<long double>(std::cos(static_cast<double>(a[i]))) * r);
        // a[i] is m * 2^(e - 24) with a 24-bit integer m.
        int e;
        std::frexp(a[i], &e);
        if (24 - e > scale) scale = 24 - e;
    }
    angle_scale = std::ldexp(1.0, scale);
    for (int i = 0; i < cordic_steps; ++i)
        scaled_a[i] = static_cast<int64_t>(static_cast<double>(a[i]) * angle_scale);
}

float cordic_sin_cos(int flag, float theta) {
    // The accumulated angle z is Z * 2^-scale, an integer sum of the table:
    // theta > z exactly when ceil(theta * 2^scale) > Z, and theta * 2^scale is
    // exact in double precision. The table sums to less than 2, beyond which
    // only theta's sign counts; a NaN is never greater.
    constexpr int64_t beyond = int64_t{1} << 62;
    int64_t target = theta > 0 ? beyond : -beyond;
    if (std::fabs(theta) < 2.0f) {
        const double scaled = static_cast<double>(theta) * angle_scale;
        target = static_cast<int64_t>(scaled);
        target += static_cast<double>(target) < scaled;
    }
    // x and y in the first lane of a vector register, where the exponent
    // fields are lowered and the signs flipped without leaving it.
    using words = uint32_t __attribute__((vector_size(16)));
    using floats = float __attribute__((vector_size(16)));
    words x = {std::bit_cast<uint32_t>(cordic::r)};
    words y = {0};
    int64_t z = 0;
#pragma GCC unroll 30
    for (int i = 0; i < cordic_steps; ++i) {
        // x * 2^-i and y * 2^-i by lowering the exponent fields, as the
        // hardware's shifts would (pow_2).
        const words step = {static_cast<uint32_t>(i) * (1u << 23)};
        const words xs = x - step, ys = y - step;
        // Both new values come from the old pair; each single-precision
        // operation is exact and then rounded once. A tie, and a NaN theta,
        // turn the negative way: x + ys is x - (-ys), y - xs is y + (-xs).
        const int64_t down = ~((z - target) >> 63);  // all ones unless theta > z
        const words negate = {static_cast<uint32_t>(down) & sign_pattern};
        const words new_x =
            std::bit_cast<words>(std::bit_cast<floats>(x) - std::bit_cast<floats>(ys ^ negate));
        y = std::bit_cast<words>(std::bit_cast<floats>(y) + std::bit_cast<floats>(xs ^ negate));
        x = new_x;
        z += (scaled_a[i] ^ down) - down;
    }
    return std::bit_cast<float>(flag ? x[0] : y[0]);
}
