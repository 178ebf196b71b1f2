// The random arguments and one trial of both approximations.
#include "sinprobe/sine_trial.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "sinprobe/randfloat.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(Randfloat, ExponentFieldAndWrappedProductOfTwoDraws) {
    for (int e : {1, 100, 179, 254}) {
        std::srand(static_cast<unsigned>(e));
        const uint32_t first = static_cast<uint32_t>(std::rand());
        const uint32_t second = static_cast<uint32_t>(std::rand());
        std::srand(static_cast<unsigned>(e));
        const uint32_t pattern = bits(randfloat(e));
        EXPECT_EQ(pattern >> 23, static_cast<uint32_t>(e));
        EXPECT_EQ(pattern & 0x7FFFFF, (first * second) & 0x7FFFFF);
    }
}

// The word reading of x has exponent field 175 or more: no fraction of a
// turn is left, so the first approximation is 0 and misses the tolerance.
TEST(RunTrial, FixedPointApproximationIsZeroFromField174) {
    std::srand(174);
    for (int e = 174; e <= 179; ++e) {
        for (int i = 0; i < 50; ++i) {
            const sine_trial t = run_trial(randfloat(e));
            EXPECT_EQ(bits(t.a), 0u) << "e " << e << " x " << t.x;
            EXPECT_EQ(t.a_error, std::fabs(t.s));
            EXPECT_FALSE(t.a_within);
        }
    }
}

// Below 2^-26 every power above the first vanishes in single precision.
TEST(RunTrial, SmallestArgumentsComeBackExactly) {
    std::srand(100);
    for (int i = 0; i < 200; ++i) {
        const sine_trial t = run_trial(randfloat(100));
        EXPECT_EQ(t.a, t.x);
        EXPECT_EQ(t.m, t.x);
        EXPECT_TRUE(t.a_within);
        EXPECT_TRUE(t.m_within);
    }
}

TEST(RunTrial, ReferenceAndFlags) {
    const sine_trial t = run_trial(1.0f);
    EXPECT_EQ(t.s, static_cast<float>(std::sin(reference_turn * 0x1p-24)));
    EXPECT_EQ(t.a_error, std::fabs(t.s - t.a));
    EXPECT_EQ(t.m_error, std::fabs(t.s - t.m));
    EXPECT_TRUE(t.a_within);
    EXPECT_TRUE(t.m_within);
}

}  // namespace
