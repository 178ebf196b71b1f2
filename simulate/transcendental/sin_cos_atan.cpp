// SIN, COS and ATAN: the word conversions and the three operations. Sine and
// cosine fold their angle (angle_fold.h) and finish on the CORDIC unit, the
// arctangent comes from the host library.
#include "simulate/transcendental/sin_cos_atan.h"

#include <bit>
#include <cmath>
#include <limits>

#include "simulate/transcendental/angle_fold.h"
#include "simulate/transcendental/cordic.h"

namespace {

// An infinity has no phase, and the coarse step could never bring it below
// its threshold: it goes the way of a NaN instead.
float without_infinity(float x) { return std::isinf(x) ? std::numeric_limits<float>::quiet_NaN() : x; }

float on_cordic(const folded_angle& f) {
    float result = cordic_sin_cos(f.cosine ? 1 : 0, f.angle);
    return f.negative ? -result : result;
}

}  // namespace

float word_to_host(uint32_t word) { return std::bit_cast<float>(word) * 0.5f; }

uint32_t host_to_word(double value) { return std::bit_cast<uint32_t>(static_cast<float>(2.0 * value)); }

float m_sin(float x) { return on_cordic(fold_for_sine(without_infinity(x))); }
float m_cos(float x) { return on_cordic(fold_for_cosine(without_infinity(x))); }

uint32_t sin_word(uint32_t word) { return host_to_word(m_sin(word_to_host(word))); }
uint32_t cos_word(uint32_t word) { return host_to_word(m_cos(word_to_host(word))); }
uint32_t atan_word(uint32_t word) { return host_to_word(std::atan(static_cast<double>(word_to_host(word)))); }
