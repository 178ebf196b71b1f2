// The CORDIC unit's start-up tables and its rotation.
#include "simulate/transcendental/cordic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "simulate/tests/transcendental_testing.h"
#include "simulate/transcendental/scaling.h"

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

// The rotation with its angle accumulated in extended precision, where every
// partial sum of the table is exact, and with a branch per step: what the
// unit's integer angle and its branch-free steps must give, bit for bit.
float extended_precision_rotation(int flag, float theta) {
    float x = cordic::r, y = 0.0f;
    long double z = 0.0L;
    for (int i = 0; i < cordic_steps; ++i) {
        const float xs = pow_2(bits(x), -i), ys = pow_2(bits(y), -i);
        if (theta > z) {
            x = x - ys;
            y = y + xs;
            z += cordic::a[i];
        } else {
            x = x + ys;
            y = y - xs;
            z -= cordic::a[i];
        }
    }
    return flag ? x : y;
}

// Random angles of the folded range and beyond, the partial sums of the
// table (where theta ties with the accumulated angle) and their neighbours,
// zeros, tiny numbers, infinities and NaNs. (Every pattern of magnitude up to
// 2 was compared once, when the integer angle replaced the extended one.)
TEST_F(Cordic, IntegerAngleAgreesWithExtendedPrecision) {
    std::vector<float> thetas = {0.0f,
                                 -0.0f,
                                 2.0f,
                                 -2.0f,
                                 0x1p-149f,
                                 -0x1p-149f,
                                 0x1p-126f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::nanf(""),
                                 -std::nanf(""),
                                 1e30f,
                                 -1e30f};
    long double sum = 0;
    for (int i = 0; i < cordic_steps; ++i) {
        sum += (i % 3 == 2 ? -1 : 1) * static_cast<long double>(cordic::a[i]);
        const float tie = static_cast<float>(sum);
        thetas.insert(thetas.end(), {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 1.0f)});
    }
    std::mt19937 random(20261226);
    std::uniform_real_distribution<float> folded(0.0f, 0.7853982f);
    for (int n = 0; n < 100000; ++n) thetas.push_back(folded(random));
    for (int n = 0; n < 100000; ++n) thetas.push_back(from_bits(static_cast<uint32_t>(random())));
    for (float theta : thetas)
        for (int flag = 0; flag < 2; ++flag)
            ASSERT_EQ(bits(cordic_sin_cos(flag, theta)), bits(extended_precision_rotation(flag, theta)))
                << std::hex << bits(theta) << " flag " << flag;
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
