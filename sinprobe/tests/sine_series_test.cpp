// The Taylor polynomials of the sine and cosine on [0, pi/4].
#include "sinprobe/sine_series.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "simulate/transcendental/angle_fold.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(CalcSincos, KnownValues) {
    struct {
        float t;
        int mode;
        uint32_t expected;
    } const cases[] = {
        {0.0f, 1, 0x3F800000},  // 1.0
        {0.0f, 0, 0x00000000},  // 0.0
        {0.5f, 0, 0x3EF57744},  // 0.479425549
        {0.5f, 1, 0x3F60A940},  // 0.87758255
    };
    for (const auto& c : cases)
        EXPECT_EQ(bits(calc_sincos(c.t, c.mode)), c.expected) << "t " << c.t << " mode " << c.mode;
}

// Across the whole range the polynomials stay within two units in the last
// place of the library's values; near pi/4 this needs every term.
TEST(CalcSincos, FollowsLibraryUpToQuarterTurn) {
    const float end = static_cast<float>(quarter_pi);
    for (float t = 0.0f; t <= end; t += 1.0f / 1024) {
        const float s = static_cast<float>(std::sin(double{t}));
        const float c = static_cast<float>(std::cos(double{t}));
        EXPECT_LE(std::abs(int64_t{bits(calc_sincos(t, 0))} - bits(s)), 2) << t;
        EXPECT_LE(std::abs(int64_t{bits(calc_sincos(t, 1))} - bits(c)), 2) << t;
    }
    EXPECT_LE(std::abs(int64_t{bits(calc_sincos(end, 0))} - bits(std::sin(end))), 2);
    EXPECT_LE(std::abs(int64_t{bits(calc_sincos(end, 1))} - bits(std::cos(end))), 2);
}

}  // namespace
