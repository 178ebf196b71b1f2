// FINV and FSQRT over every significand of an operand with a nonzero
// exponent, measured against exact integer and extended-precision arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "simulate/fpu/float_unit.h"
#include "simulate/fpu/float_word.h"
#include "simulate/tests/float_test_words.h"

namespace {

struct error_figures {
    long double lowest = 0, highest = 0;
    int above = 0, below = 0;

    void add(long double error, int comparison) {
        lowest = std::min(lowest, error);
        highest = std::max(highest, error);
        above += comparison > 0;
        below += comparison < 0;
    }
};

// An error rounded to one decimal, as the expected figures below are written.
long double one_decimal(long double x) { return std::round(x * 10) / 10; }

}  // namespace

// Y1, the result significand in units of 2^-24 of 1/m, against 2^47 / M.
TEST(FloatInvAccuracy, EverySignificand) {
    error_figures figures;
    for (uint32_t f = 0; f < (1u << 23); ++f) {
        uint32_t M = f | hidden_one;
        uint32_t result = float_inv(0x40000000 | f);
        uint32_t field = result >> 23 & 0xFF;
        ASSERT_TRUE(field == 127 || field == 126) << hex(result);
        // With exponent field 126 a zero bit was shifted in below Y1.
        int64_t Y1 = ((result & 0x7FFFFF) | hidden_one) >> (127 - field);
        int64_t excess = Y1 * M - (int64_t{1} << 47);
        figures.add(static_cast<long double>(excess) / M, (excess > 0) - (excess < 0));
    }
    EXPECT_EQ(one_decimal(figures.lowest), -15.8L);
    EXPECT_EQ(one_decimal(figures.highest), 12.0L);
    EXPECT_EQ(figures.above, 7'441'422);
    EXPECT_EQ(figures.below, 947'186);
}

// S, the result significand, against sqrt(m') * 2^23 with m' = M / 2^23 * 2^p.
TEST(FloatSqrtAccuracy, EverySignificandOfAnEvenAndAnOddExponent) {
    struct {
        uint32_t exponent;
        long double lowest, highest;
        int below;
    } expected[] = {{128, -7.4L, 4.1L, 8'153'755}, {129, -8.7L, 9.7L, 7'420'466}};
    for (const auto& e : expected) {
        uint32_t p = e.exponent & 1;
        error_figures figures;
        for (uint32_t f = 0; f < (1u << 23); ++f) {
            uint64_t M = f | hidden_one;
            uint32_t result = float_sqrt(e.exponent << 23 | f);
            ASSERT_EQ(result >> 23, 128u) << hex(result);
            uint64_t S = (result & 0x7FFFFF) | hidden_one;
            uint64_t square = M << (23 + p);  // (sqrt(m') * 2^23)^2
            long double error = static_cast<long double>(S) - std::sqrt(static_cast<long double>(square));
            figures.add(error, (S * S > square) - (S * S < square));
        }
        EXPECT_EQ(one_decimal(figures.lowest), e.lowest) << "exponent " << e.exponent;
        EXPECT_EQ(one_decimal(figures.highest), e.highest) << "exponent " << e.exponent;
        EXPECT_EQ(figures.below, e.below) << "exponent " << e.exponent;
    }
}
