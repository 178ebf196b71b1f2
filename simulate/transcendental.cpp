// SIN, COS and ATAN: the argument reduction, the word conversions and the
// three handlers. Sine and cosine come from the CORDIC unit, the arctangent
// from the host library.
#include "transcendental.h"

#include <bit>
#include <cmath>
#include <limits>

#include "cordic.h"
#include "machine.h"
#include "scaling.h"

namespace {

constexpr double pi = 0x1.921fb54442d18p+1;
constexpr double two_pi = 0x1.921fb54442d18p+2;
constexpr double half_pi = 0x1.921fb54442d18p+0;
constexpr double quarter_pi = 0x1.921fb54442d18p-1;
// Above this the coarse step of sub_2pi takes off whole turns.
constexpr double coarse_threshold = 4.0;

// An infinity has no phase, and the coarse step could never bring it below
// the threshold: it goes the way of a NaN instead.
float without_infinity(float x) {
    return std::isinf(x) ? std::numeric_limits<float>::quiet_NaN() : x;
}

// Each fold below is exact in double precision and rounded once to single.
float folded(double value) { return static_cast<float>(value); }

}  // namespace

float word_to_host(uint32_t word) { return std::bit_cast<float>(word) * 0.5f; }

uint32_t host_to_word(double value) {
    return std::bit_cast<uint32_t>(static_cast<float>(2.0 * value));
}

// Every comparison is strict, so a NaN passes straight to the last step.
float m_sin(float x) {
    float b = without_infinity(x);
    while (b > coarse_threshold) b = sub_2pi(b);
    if (b > pi) b = folded(b - two_pi);
    if (b < 0) return -m_sin(-b);
    if (b > half_pi) b = folded(pi - b);
    if (b > quarter_pi) return cordic_sin_cos(1, folded(half_pi - b));
    return cordic_sin_cos(0, b);
}

float m_cos(float x) {
    float b = without_infinity(x);
    for (;;) {
        while (b > coarse_threshold) b = sub_2pi(b);
        if (b > pi) b = folded(b - two_pi);
        if (!(b < 0)) break;
        b = -b;
    }
    if (b > half_pi) return -m_cos(folded(pi - b));
    if (b > quarter_pi) return cordic_sin_cos(0, folded(half_pi - b));
    return cordic_sin_cos(1, b);
}

uint32_t sin_word(uint32_t word) { return host_to_word(m_sin(word_to_host(word))); }
uint32_t cos_word(uint32_t word) { return host_to_word(m_cos(word_to_host(word))); }
uint32_t atan_word(uint32_t word) {
    return host_to_word(std::atan(static_cast<double>(word_to_host(word))));
}

void dbg_sin() { reg[rd(inst)] = sin_word(reg[rs(inst)]); }
void dbg_cos() { reg[rd(inst)] = cos_word(reg[rs(inst)]); }
void dbg_atan() { reg[rd(inst)] = atan_word(reg[rs(inst)]); }
