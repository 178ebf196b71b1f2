// The CORDIC unit's start-up tables and its rotation.
#include "simulate/transcendental/cordic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "simulate/tests/transcendental_testing.h"

namespace {

uint32_t bits(float x) { return std::bit_cast<uint32_t>(x); }
float from_bits(uint32_t b) { return std::bit_cast<float>(b); }

using Cordic = host_setup;

TEST_F(Cordic, AngleTableAndGainHoldTheirBitPatterns) {
    const uint32_t leading[] = {0x3F490FDB, 0x3EED6338, 0x3E7ADBB0, 0x3DFEADD5, 0x3D7FAADE, 0x3CFFEAAE,
                                0x3C7FFAAB, 0x3BFFFEAB, 0x3B7FFFAB, 0x3AFFFFEB, 0x3A7FFFFB, 0x39FFFFFF};
    for (int i = 0; i < cordic_steps; ++i) {
        // From i = 12 on, arctan(2^-i) rounds to 2^-i itself.
        const uint32_t expected = i < 12 ? leading[i] : static_cast<uint32_t>(127 - i) << 23;
        EXPECT_EQ(bits(cordic::a[i]), expected) << "a[" << i << "]";
    }
    EXPECT_EQ(bits(cordic::r), 0x3F1B74EEu);
}

TEST_F(Cordic, RotatesToTheReferenceResults) {
    const float nan = std::nanf("");
    struct {
        float theta;
        uint32_t cosine;
        uint32_t sine;
    } cases[] = {
        {0.0f, 0x3F800000, 0x32D26000},  // the sine keeps the residual 2.44908733e-08
        {-0.0f, 0x3F800000, 0x32D26000},
        {from_bits(0x3F490FDB), 0x3F3504F3, 0x3F3504F3},  // pi/4 in single precision
        {1.0f, 0x3F0A513F, 0x3F576AA4},
        {nan, 0xBE2FC168, 0xBF7C3379},   // every step turns negatively
        {2.0f, 0xBE2FC168, 0x3F7C3379},  // beyond the table's reach: saturates
        {-2.0f, 0xBE2FC168, 0xBF7C3379},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bits(cordic_sin_cos(1, c.theta)), c.cosine) << c.theta;
        EXPECT_EQ(bits(cordic_sin_cos(0, c.theta)), c.sine) << c.theta;
    }
    // Any non-zero flag asks for the cosine.
    EXPECT_EQ(bits(cordic_sin_cos(-7, 1.0f)), 0x3F0A513Fu);
}

// Against the host's double-precision sine and cosine.
TEST_F(Cordic, StaysCloseToTheTrueValuesOnTheFoldedRange) {
    const double quarter_pi = 0x1.921fb54442d18p-1;
    double worst = 0;
    for (int k = 0; k <= 100000; ++k) {
        const float theta = static_cast<float>(quarter_pi * k / 100000);
        worst = std::fmax(worst, std::fabs(cordic_sin_cos(1, theta) - std::cos(static_cast<double>(theta))));
        worst = std::fmax(worst, std::fabs(cordic_sin_cos(0, theta) - std::sin(static_cast<double>(theta))));
    }
    EXPECT_LT(worst, rotation_error_bound);
}

}  // namespace
