#include "sinprobe/x_sincos.h"

#include <bit>
#include <cstdint>

#include "simulate/transcendental/angle_fold.h"
#include "simulate/transcendental/scaling.h"
#include "sinprobe/sine_series.h"

namespace {

constexpr uint32_t k_high = 81;    // K div 2^15
constexpr uint32_t k_low = 15969;  // K mod 2^15
static_assert(k_high * (1u << 15) + k_low == reciprocal_two_pi);

constexpr uint32_t low_30 = (1u << 30) - 1;

// P = M * K, a 46-bit product, held as P mod 2^30 and P div 2^30.
struct product {
    uint32_t low;
    uint32_t high;

    int bit(int n) const { return n >= 30 ? (high >> (n - 30)) & 1 : (low >> n) & 1; }
};

// M * K from 15-bit pieces, so that no partial product exceeds 32 bits.
product multiply_by_k(uint32_t m) {
    const uint32_t m_low = m & 0x7FFF;
    const uint32_t m_high = m >> 15;
    const uint32_t low = m_low * k_low;                       // below 2^30
    const uint32_t middle = m_low * k_high + m_high * k_low;  // weight 2^15, below 2^24
    const uint32_t high = m_high * k_high;                    // weight 2^30
    const uint32_t sum_low = low + ((middle & 0x7FFF) << 15);
    return {sum_low & low_30, high + (middle >> 15) + (sum_low >> 30)};
}

// The word reading of cos or sin of a whole number of turns.
float whole_turns(int mode) { return mode != 0 ? 2.0f : 0.0f; }

}  // namespace

float reduce_half_turns(float w) {
    const uint32_t bits = std::bit_cast<uint32_t>(w);
    const int exponent = static_cast<int>((bits >> 23) & 0xFF);
    const product p = multiply_by_k((bits & 0x7FFFFF) | 0x800000);

    // P * 2^(exponent - 174) is the argument in half turns, so bit
    // 174 - exponent of P is its units bit and the bits below are the
    // fraction; the bits above are whole turns.
    int n = reduced_exponent_max - exponent;
    uint32_t field = 127;
    while (n >= 0 && p.bit(n) == 0) {
        --n;
        --field;
    }
    if (n < 0) return 0.0f;
    uint32_t fraction = 0;
    for (int i = n - 1; i >= n - 23; --i) fraction = fraction << 1 | (i >= 0 ? p.bit(i) : 0);
    return std::bit_cast<float>(field << 23 | fraction);
}

float x_sincos(float w, int mode) {
    bool neg = false;
    if (w < 0) {
        w = -w;
        neg = mode == 0;  // sine is odd, cosine even
    }

    float t;
    if (w / 2 < two_pi) {
        t = w / 2;
    } else {
        const int exponent = static_cast<int>((std::bit_cast<uint32_t>(w) >> 23) & 0xFF);
        if (exponent > reduced_exponent_max) return whole_turns(mode);
        const float half_turns = reduce_half_turns(w);
        if (half_turns == 0.0f) return whole_turns(mode);
        const float turns = pow_2(std::bit_cast<uint32_t>(half_turns), -1);
        t = static_cast<float>(static_cast<long double>(turns) * two_pi);
    }

    // Differences of a float and one of these doubles are exact in double,
    // so each fold rounds once.
    if (t > pi) {
        t = static_cast<float>(t - pi);
        neg = !neg;
    }
    if (t > half_pi) {
        t = static_cast<float>(pi - t);
        if (mode != 0) neg = !neg;
    }
    if (t > quarter_pi) {
        t = static_cast<float>(half_pi - t);
        mode = !mode;
    }

    double sum = static_cast<double>(sincos_series(t, mode));
    if (neg) sum = -sum;
    return 2.0f * static_cast<float>(sum);
}
