// Properties of the unit over a few million operand words of every kind.
#include <gtest/gtest.h>

#include "simulate/fpu/float_unit.h"
#include "simulate/tests/float_test_words.h"

namespace {
constexpr int pair_count = 3'000'000;
}

TEST(FloatUnitProperties, HoldForPseudoRandomWords) {
    float_word_source source;
    for (int n = 0; n < pair_count; ++n) {
        uint32_t a = source.word();
        uint32_t b = source.partner(a);
        uint32_t sum = float_add(a, b);
        uint32_t product = float_mul(a, b);
        ASSERT_EQ(float_add(b, a), sum) << "FADD(" << hex(a) << ", " << hex(b) << ")";
        ASSERT_EQ(float_mul(b, a), product) << "FMUL(" << hex(a) << ", " << hex(b) << ")";
        uint32_t difference = float_sub(a, b);
        ASSERT_EQ(difference, float_add(a, b ^ float_sign_bit)) << "FSUB(" << hex(a) << ", " << hex(b) << ")";
        uint32_t root = float_sqrt(a);
        ASSERT_EQ(float_sqrt(a ^ float_sign_bit), root == 0 ? 0 : root ^ float_sign_bit)
            << "FSQRT(" << hex(a) << ")";
        for (uint32_t result : {sum, product, difference, float_inv(a), root})
            ASSERT_TRUE(is_unit_result(result)) << hex(result) << " from " << hex(a) << ", " << hex(b);
    }
}
