// Taking a float word apart and putting a result together.
#include "simulate/fpu/float_word.h"

#include <gtest/gtest.h>

#include "simulate/tests/float_test_words.h"

TEST(FloatUnpack, MakesTheHiddenOneExplicitOnlyForANonzeroExponent) {
    struct {
        uint32_t word;
        uint16_t sign, exp;
        uint32_t mant;
    } cases[] = {
        {0x40000000, 0, 128, 0x800000},  // 1.0
        {0xC0400000, 1, 128, 0xC00000},  // -1.5
        {0x7FFFFFFF, 0, 255, 0xFFFFFF},  // largest magnitude
        {0x00800000, 0, 1, 0x800000},    // smallest nonzero magnitude
        {0x807FFFFF, 1, 0, 0x7FFFFF},    // exponent 0: bare fraction
        {0x80000000, 1, 0, 0},
    };
    for (const auto& c : cases) {
        float_fields f = float_unpack(c.word);
        EXPECT_EQ(f.sign, c.sign) << hex(c.word);
        EXPECT_EQ(f.exp, c.exp) << hex(c.word);
        EXPECT_EQ(f.mant, c.mant) << hex(c.word);
    }
}

TEST(FloatPack, NormalisesTruncatesAndZeroesOutOfRange) {
    struct {
        unsigned sign;
        int E;
        uint32_t W, word;
    } cases[] = {
        {0, 128, 0x800000, 0x40000000},   // leading one at bit 23: exponent E
        {1, 128, 0x1000001, 0xC0800000},  // carry into bit 24: E + 1, lowest bit dropped
        {0, 128, 0x1, 0x34800000},        // leading one at bit 0: E - 23
        {0, 128, 0, 0},                   // W = 0
        {0, 255, 0x800000, 0x7F800000},   // exponent 255 is ordinary
        {0, 255, 0x1000000, 0},           // field 256: overflow
        {1, 1, 0x800000, 0x80800000},
        {1, 1, 0x7FFFFF, 0},      // field 0: underflow
        {0, -3, 0x1000000, 0},    // negative E
        {0, 65408, 0x800000, 0},  // a wrapped 16-bit exponent
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(float_pack(c.sign, c.E, c.W)), hex(c.word)) << c.sign << " " << c.E << " " << hex(c.W);
}
