// The fixed-point reduction of x_sincos and the results that follow from it.
#include "sinprobe/x_sincos.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "simulate/transcendental/angle_fold.h"
#include "sinprobe/sine_series.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

float word_reading(int exponent, uint32_t fraction) {
    return std::bit_cast<float>(static_cast<uint32_t>(exponent) << 23 | fraction);
}

// The argument in half turns from the plain 46-bit product, reduced by the
// library, then cut to 24 significant bits.
long double expected_half_turns(float w) {
    const long double exact = std::fmod(static_cast<long double>(w) * reciprocal_two_pi * 0x1p-24L, 2.0L);
    if (exact == 0) return 0;
    const int scale = std::ilogb(exact) - 23;
    return std::ldexp(std::floor(std::ldexp(exact, -scale)), scale);
}

TEST(XSincos, HalfIsTwiceThePolynomial) {
    EXPECT_EQ(bits(x_sincos(1.0f, 0)), 0x3F757744u);  // 0.958851099
    EXPECT_EQ(x_sincos(1.0f, 0), 2 * calc_sincos(0.5f, 0));
}

// Below 2 pi the value itself is folded. The largest float below 2 pi has a
// negative sine; the reduction, whose K is slightly larger than 1 / (2 pi),
// would carry it past a whole turn and give a positive one.
TEST(XSincos, ValueBelowTwoPiBypassesReduction) {
    const float below = std::nextafter(static_cast<float>(two_pi), 0.0f);
    ASSERT_LT(below, two_pi);
    EXPECT_LT(x_sincos(2 * below, 0), 0.0f);
    for (float v = -6.28f; v < 6.28f; v += 0.01f) {
        EXPECT_NEAR(x_sincos(2 * v, 0) / 2, std::sin(double{v}), 3e-7) << v;
        EXPECT_NEAR(x_sincos(2 * v, 1) / 2, std::cos(double{v}), 3e-7) << v;
    }
}

// From 2 pi upwards the result follows the angle v * 2 pi K / 2^24; at the
// smallest float above 2 pi that is about three times sin(v).
TEST(XSincos, ValueFromTwoPiGoesThroughReduction) {
    const float above = static_cast<float>(two_pi);
    ASSERT_GT(above, two_pi);
    const double reduced = std::sin(above * (reciprocal_two_pi * two_pi * 0x1p-24));
    EXPECT_NEAR(x_sincos(2 * above, 0) / 2, reduced, 1e-3 * reduced);
    EXPECT_GT(reduced, 2.5 * std::sin(double{above}));
}

TEST(XSincos, WholeTurns) {
    struct {
        float w;
        const char* what;
    } const cases[] = {
        {word_reading(175, 0x123456), "exponent field beyond the reduction"},
        {word_reading(254, 0x7FFFFF), "largest finite"},
        {word_reading(174, 0x000002), "units bit and fraction clear"},
        {-word_reading(174, 0x3FFFFE), "negative, units bit and fraction clear"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bits(x_sincos(c.w, 0)), 0u) << c.what;
        EXPECT_EQ(bits(x_sincos(c.w, 1)), 0x40000000u) << c.what;  // the value 1.0
    }
}

TEST(ReduceHalfTurns, MatchesPlainProductForEveryExponentField) {
    std::mt19937 generator(2670177);
    std::uniform_int_distribution<uint32_t> fraction(0, 0x7FFFFF);
    for (int exponent = reduced_exponent_min; exponent <= reduced_exponent_max; ++exponent) {
        for (int i = 0; i < 4000; ++i) {
            const uint32_t f = i == 0 ? 0 : i == 1 ? 0x7FFFFF : fraction(generator);
            const float w = word_reading(exponent, f);
            ASSERT_EQ(static_cast<long double>(reduce_half_turns(w)), expected_half_turns(w))
                << "exponent field " << exponent << " fraction " << std::hex << f;
        }
    }
}

// Past the reduction the folds and the polynomials keep the result within
// a few single-precision steps of the sine of the reduced angle.
TEST(XSincos, ReducedResultsFollowTheReducedAngle) {
    std::mt19937 generator(81);
    std::uniform_int_distribution<uint32_t> fraction(0, 0x7FFFFF);
    for (int exponent = reduced_exponent_min; exponent <= reduced_exponent_max; ++exponent) {
        for (int i = 0; i < 200; ++i) {
            const float w = word_reading(exponent, fraction(generator));
            if (w / 2 < two_pi) continue;
            const long double angle = expected_half_turns(w) * 3.14159265358979323846L;
            EXPECT_NEAR(x_sincos(w, 0) / 2, std::sin(angle), 2e-6) << w;
            EXPECT_NEAR(x_sincos(-w, 0) / 2, -std::sin(angle), 2e-6) << w;
            EXPECT_NEAR(x_sincos(w, 1) / 2, std::cos(angle), 2e-6) << w;
        }
    }
}

}  // namespace
