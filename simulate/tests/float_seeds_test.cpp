// The seed tables of FINV (built at compile time) and FSQRT (built at
// start-up), against their known rows and against evaluation at run time.
#include "simulate/fpu/float_seeds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// R of FSQRT's seed rule, each step done by the host at run time.
uint32_t runtime_rsqrt_rounded(uint32_t K_shifted) {
    volatile double k = K_shifted;
    double root = std::sqrt(k * 0.001953125);
    return static_cast<uint32_t>(1.0 / root * 4096.0 + 0.5);
}

uint32_t runtime_rsqrt_rounded_extended(uint32_t K_shifted) {
    volatile long double k = K_shifted;
    long double root = std::sqrt(k * 0.001953125L);
    return static_cast<uint32_t>(1.0L / root * 4096.0L + 0.5L);
}

}  // namespace

TEST(ReciprocalSeeds, FirstAndLastRowsAndRange) {
    const std::pair<uint32_t, uint32_t> rows[] = {
        {0x401, 2046}, {0x403, 2042}, {0x405, 2038}, {0x7FB, 1027}, {0x7FD, 1026}, {0x7FF, 1025},
    };
    for (auto [K, Y0] : rows) EXPECT_EQ(reciprocal_seeds[(K >> 1) & 0x1FF], Y0) << std::hex << K;
    for (uint32_t j = 0; j < 512; ++j) {
        EXPECT_GE(reciprocal_seeds[j], 1025u);
        EXPECT_LE(reciprocal_seeds[j], 2046u);
    }
}

TEST(SqrtSeeds, KnownRows) {
    struct {
        uint32_t p, K, R, Y0, Z0;
    } rows[] = {
        {0, 0x201, 4092, 2046, 0x100400}, {0, 0x203, 4084, 2042, 0x100C08}, {0, 0x3FF, 2898, 1449, 0x169D3C},
        {1, 0x201, 2893, 1446, 0x16A93F}, {1, 0x3FD, 2051, 1025, 0x1FF801}, {1, 0x3FF, 2049, 1024, 0x1FFFFF},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(runtime_rsqrt_rounded(row.K << row.p), row.R) << row.p << " " << std::hex << row.K;
        sqrt_seed_pair seed = sqrt_seeds[row.p][(row.K >> 1) & 0xFF];
        EXPECT_EQ(seed.y0, row.Y0) << row.p << " " << std::hex << row.K;
        EXPECT_EQ(seed.z0, row.Z0) << row.p << " " << std::hex << row.K;
    }
}

// The table must equal what an evaluation per call gives, in double and in
// extended precision alike.
TEST(SqrtSeeds, TableEqualsRuntimeEvaluation) {
    for (uint32_t p = 0; p < 2; ++p) {
        for (uint32_t j = 0; j < 256; ++j) {
            uint32_t K_shifted = (0x201 + 2 * j) << p;
            uint32_t R = runtime_rsqrt_rounded(K_shifted);
            EXPECT_EQ(runtime_rsqrt_rounded_extended(K_shifted), R) << std::hex << K_shifted;
            uint32_t Y0 = rsqrt_seed(R);
            EXPECT_EQ(sqrt_seeds[p][j].y0, Y0) << std::hex << K_shifted;
            EXPECT_EQ(sqrt_seeds[p][j].z0, sqrt_seed(Y0)) << std::hex << K_shifted;
        }
    }
}
