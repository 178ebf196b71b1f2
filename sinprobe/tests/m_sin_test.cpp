// The probe's m_sin: the SIN reduction finished by the Taylor polynomials.
#include "sinprobe/m_sin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using sinprobe::m_sin;

// Up to 4 the only reduction is by the double 2 pi.
TEST(MSin, FollowsLibraryUpToFour) {
    for (float x = -4.0f; x <= 4.0f; x += 1.0f / 128) EXPECT_NEAR(m_sin(x), std::sin(double{x}), 3e-7) << x;
}

TEST(MSin, IsOdd) {
    for (float x : {0.3f, 1.0f, 4.0f, 1000.0f, 1e6f, 3e12f}) EXPECT_EQ(m_sin(-x), -m_sin(x)) << x;
}

// The coarse step removes turns of 2 * single pi, which is longer than 2 pi:
// at 10^6 the result is near -0.37592217, not the true sine -0.34999350.
TEST(MSin, ReducesModuloTwiceSinglePi) { EXPECT_NEAR(m_sin(1e6f), -0.37592217, 2e-7); }

TEST(MSin, InfinityGivesNan) {
    EXPECT_TRUE(std::isnan(m_sin(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(m_sin(-std::numeric_limits<float>::infinity())));
}

}  // namespace
