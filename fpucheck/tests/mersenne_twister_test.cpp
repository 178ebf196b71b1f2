// Our MT19937 against its published outputs and the C++ library's generator.
#include "fpucheck/mersenne_twister.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "fpucheck/operands.h"

namespace {

bool starts_with_published_outputs() {
    return mtrand() == 3499211612u && mtrand() == 581869302u && mtrand() == 3890346734u;
}

// The generator lives for the whole process, so its unseeded start is looked
// at in a child process of its own.
TEST(Mtrand, UnseededStartsAsSeed5489) {
    EXPECT_EXIT(std::exit(starts_with_published_outputs() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(Mtrand, Seed5489GivesThePublishedSequence) {
    mtsrand(5489);
    EXPECT_TRUE(starts_with_published_outputs());
    mtsrand(5489);
    for (int i = 1; i < 10000; ++i) mtrand();
    EXPECT_EQ(mtrand(), 4123659995u);
}

TEST(Mtrand, AgreesWithTheLibraryGenerator) {
    std::mt19937 seeds(7);
    for (uint32_t seed : {0u, 1u, 0xFFFFFFFFu, 0x80000000u}) {
        mtsrand(seed);
        std::mt19937 oracle(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(mtrand(), oracle()) << "seed " << seed << " output " << i;
    }
    for (int n = 0; n < 200; ++n) {
        uint32_t seed = static_cast<uint32_t>(seeds());
        mtsrand(seed);
        std::mt19937 oracle(seed);
        for (int i = 0; i < 1500; ++i) ASSERT_EQ(mtrand(), oracle()) << "seed " << seed << " output " << i;
    }
}

TEST(DrawPair, TakesTheLeftOperandFirst) {
    mtsrand(12345);
    std::mt19937 oracle(12345);
    for (int i = 0; i < 1000; ++i) {
        uint32_t a = operand_word(static_cast<uint32_t>(oracle()));
        uint32_t b = operand_word(static_cast<uint32_t>(oracle()));
        operand_pair pair = draw_pair();
        ASSERT_EQ(pair.a, a);
        ASSERT_EQ(pair.b, b);
    }
}

}  // namespace
