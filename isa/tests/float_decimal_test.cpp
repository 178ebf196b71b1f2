// Decimal text to a float word and back.
#include "isa/float_decimal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct float_case {
    const char* text;
    uint32_t word;
};

TEST(FloatWord, ExactDecimalTruncatedTowardZero) {
    const float_case cases[] = {
        {"1.0", 0x40000000},
        {"-1.0", 0xC0000000},
        {"0.5", 0x3F800000},
        {"1.5", 0x40400000},
        {"2", 0x40800000},
        {"+2e0", 0x40800000},
        {".5", 0x3F800000},
        {"3.", 0x40C00000},
        {"3.14159265", 0x40C90FDA},  // rounding would give ...DB
        {"0.1", 0x3E4CCCCC},         // rounding would give ...CD
        {"-0.1", 0xBE4CCCCC},
        {"1e-30", 0x0E22425F},
        {"123456.789", 0x48712064},
        // Long double would round this to 2.0 before truncation could act.
        {"1.99999999999999999999", 0x407FFFFF},
        {"0.000000000000000000000000000000000000000000000000000000000001e60", 0x40000000},
        // The ends of the range: 2^-127 and (2 - 2^-23) * 2^127, exactly; just
        // below the largest word truncates to the word below it.
        {"5.877471754111438e-39", 0x00800000},
        {"340282346638528859811704183484516925440", 0x7FFFFFFF},
        {"340282346638528859811704183484516925439.999", 0x7FFFFFFE},
        {"0", 0},
        {"-0.0", 0},
        {"0e99999999", 0},
    };
    for (const auto& c : cases) {
        float_conversion f = float_word_from_decimal(c.text);
        EXPECT_EQ(f.error, "") << c.text;
        EXPECT_EQ(f.word, c.word) << c.text << std::hex << " gave 0x" << f.word;
    }
}

TEST(FloatWord, OutsideTheRangeOrMalformedIsAnError) {
    for (const char* text :
         {"5.877471754111437e-39", "3.4028237e38", "1e39", "-1e39", "1e-40", "1e999999999999",
          // Above the largest word, though below the next power of two: once
          // clamped to 0x7FFFFFFF.
          "3.4028236e38", "3.4028234663852886e38", "340282346638528859811704183484516925440.001"})
        EXPECT_EQ(float_word_from_decimal(text).error, "float " + std::string(text) + " out of range")
            << text;
    for (const char* text : {"", "-", ".", "e5", "1e", "1e+", "1.2.3", "0x10", "inf", "nan", "1,5", " 1"})
        EXPECT_EQ(float_word_from_decimal(text).error, "malformed float '" + std::string(text) + "'") << text;
}

TEST(FloatWord, ShortDecimalsGiveTheirWordBack) {
    const struct {
        uint32_t word;
        const char* text;
    } cases[] = {
        {0x00000000, "0"},
        {0x40000000, "1"},
        {0xC0000000, "-1"},
        {0x40400000, "1.5"},
        {0x3E4CCCCC, "0.1"},
        {0x40C90FDA, "3.1415926"},  // 3.141593 lies above the next word
        {0x00800000, "5.877472e-39"},
        {0x7FFFFFFE, "3.4028234e+38"},
        // Nothing above the largest word gives it: only its exact value.
        {0x7FFFFFFF, "340282346638528859811704183484516925440"},
    };
    for (const auto& c : cases) EXPECT_EQ(decimal_of_float_word(c.word), c.text) << std::hex << c.word;
}

TEST(FloatWord, EveryWordWithADecimalComesBack) {
    EXPECT_EQ(decimal_of_float_word(0x80000000), std::nullopt);  // .float -0 gives 0
    EXPECT_EQ(decimal_of_float_word(0x00000001), std::nullopt);  // exponent 0: zero to the unit
    EXPECT_EQ(decimal_of_float_word(0x807FFFFF), std::nullopt);
    std::vector<uint32_t> words = {0x00800001, 0x7FFFFFFF, 0xFFFFFFFF, 0x407FFFFF, 0x3F800001};
    for (uint32_t i = 0; i < 4000; ++i)
        if (uint32_t word = 0x00800000 + i * 0x10624B; (word >> 23 & 255) != 0) words.push_back(word);
    for (uint32_t word : words) {
        const auto text = decimal_of_float_word(word);
        ASSERT_TRUE(text) << std::hex << word;
        EXPECT_LE(text->size(), word << 1 >> 1 == 0x7FFFFFFF ? 40u : 15u) << *text;  // -d.dddddddde-38
        const float_conversion back = float_word_from_decimal(*text);
        EXPECT_EQ(back.error, "") << *text;
        EXPECT_EQ(back.word, word) << std::hex << word << " " << *text;
    }
}

}  // namespace
