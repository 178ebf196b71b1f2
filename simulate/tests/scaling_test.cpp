// pow_2 and sub_2pi, the exponent-field scaling and the coarse reduction.
#include "simulate/transcendental/scaling.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "simulate/tests/transcendental_testing.h"

namespace {

uint32_t bits(float x) { return std::bit_cast<uint32_t>(x); }
float from_bits(uint32_t b) { return std::bit_cast<float>(b); }

using Pow2 = host_setup;
using Sub2pi = host_setup;

TEST_F(Pow2, AddsToTheSignAndExponentFieldOnly) {
    struct {
        uint32_t value;
        int k;
        uint32_t expected;
    } cases[] = {
        {0x3F800000, -3, 0x3E000000},  // 1.0 -> 0.125
        {0x3F800000, 1, 0x40000000},   // 1.0 -> 2.0
        {0x3FC90FDB, -2, 0x3EC90FDB},  // the fraction is left alone
        {0x00000001, 1, 0x00800001},   // a denormal pattern is not doubled
        {0x00000000, -1, 0xFF800000},  // zero borrows from the sign bit
        {0x80000000, -1, 0x7F800000},  // the sign bit is the field's top bit
        {0xFF800000, 1, 0x00000000},   // and the sum wraps modulo 2^32
        {0x7F7FFFFF, 1, 0x7FFFFFFF},   // no saturation at the top
    };
    for (const auto& c : cases)
        EXPECT_EQ(bits(pow_2(c.value, c.k)), c.expected) << std::hex << c.value << " k " << std::dec << c.k;
}

TEST_F(Sub2pi, TakesOffWholeTurnsFromFourOnward) {
    // clang-format off
    struct {
        uint32_t x;
        uint32_t expected;
    } cases[] = {
        {0x407FFFFF, 0x407FFFFF},  // just below 4: unchanged
        {0x3F800000, 0x3F800000},
        {0x40800000, 0xC0121FB6},  // 4 - 2 single pi
        {0x41000000, 0xC0921FB6},  // 8 - 4 single pi
        {0x49742400, 0x482C5094},  // 1000000 - 2^17 turns
        {0xC0A00000, 0xC13487EE},  // -5: the sign is ignored, a turn still subtracted
        {0x7F7FFFFF, 0x7E5BC090},  // largest: 2x overflows, its exponent field is still right
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(bits(sub_2pi(from_bits(c.x))), c.expected) << std::hex << c.x;
    EXPECT_TRUE(std::isnan(sub_2pi(NAN)));
}

// Over every exponent from 4 up: the step is exact (the subtrahend shares x's
// binade) and shrinks x by a factor of at least 1.75, so a loop on it ends.
TEST_F(Sub2pi, IsExactAndShrinksEveryArgument) {
    for (uint32_t e = 129; e <= 254; ++e) {
        for (uint32_t f = 0; f < (1u << 23); f += 0x1F3F1) {
            const float x = from_bits(e << 23 | f);
            const float y = sub_2pi(x);
            const double turns = std::ldexp(0x1.921fb6p+0, static_cast<int>(e) - 127);
            EXPECT_EQ(static_cast<double>(y), static_cast<double>(x) - turns) << x;
            EXPECT_LE(1.75 * std::fabs(static_cast<double>(y)), static_cast<double>(x)) << x;
        }
    }
}

}  // namespace
