// Conversions between float words and doubles, and the magnitude maximum.
#include "fpucheck/word_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(Ltod, ReadsWordsAsTheProcessorDoes) {
    struct case_ {
        uint32_t word;
        double value;
    };
    for (const case_& c : {
             case_{0x40000000, 1.0},
             case_{0xC0000000, -1.0},
             case_{0x3F800000, 0.5},
             case_{0x40490FDB, 1.5707963705062866},
             case_{0x00800000, std::ldexp(1.0, -127)},
             case_{0x7F800000, 1.7014118346046923e38},
             case_{0xFFFFFFFF, -(2 - std::ldexp(1.0, -23)) * std::ldexp(1.0, 127)},
         }) {
        EXPECT_EQ(ltod(c.word), c.value) << std::hex << c.word;
    }
}

TEST(Ltod, EveryExponentZeroWordIsPositiveZero) {
    for (uint32_t word : {0x00000000u, 0x80000000u, 0x00000001u, 0x807FFFFFu}) {
        double value = ltod(word);
        EXPECT_EQ(value, 0.0) << std::hex << word;
        EXPECT_FALSE(std::signbit(value)) << std::hex << word;
    }
}

TEST(Dtol, TruncatesToTheWord) {
    struct case_ {
        double value;
        uint32_t word;
    };
    for (const case_& c : {
             case_{1.0, 0x40000000},
             case_{1 + std::ldexp(1.0, -23) + std::ldexp(1.0, -24), 0x40000001},
             case_{-(1 + std::ldexp(1.0, -23) + std::ldexp(1.0, -24)), 0xC0000001},
             case_{0.75, 0x3FC00000},
             case_{std::ldexp(1.0, -127), 0x00800000},
             case_{std::nextafter(std::ldexp(1.0, 128), 0.0), 0x7FFFFFFF},
             // No zero test: the signed zeros come out as the words for ±2^-127.
             case_{0.0, 0x00800000},
             case_{-0.0, 0x80800000},
             // Between 2^-128 and 2^-127 the exponent field comes out 0.
             case_{std::ldexp(1.5, -128), 0x00400000},
         }) {
        EXPECT_EQ(dtol(c.value), c.word) << c.value;
    }
}

TEST(Dtol, UndoesLtodForEveryNonzeroExponent) {
    std::mt19937 random(1);
    for (int i = 0; i < 100000; ++i) {
        uint32_t word = static_cast<uint32_t>(random());
        if ((word & 0x7F800000) == 0) continue;
        ASSERT_EQ(dtol(ltod(word)), word) << std::hex << word;
    }
}

TEST(Unorm, TakesTheLargerMagnitude) {
    EXPECT_EQ(unorm(-3.0, 2.0), 3.0);
    EXPECT_EQ(unorm(2.0, -3.0), 3.0);
    EXPECT_EQ(unorm(2.0, -2.0), 2.0);
    EXPECT_EQ(unorm(-0.5, -0.25), 0.5);
}

}  // namespace
