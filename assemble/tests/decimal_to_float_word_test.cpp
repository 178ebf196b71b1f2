// .float's conversion of decimal text to a float word.
#include "assemble/decimal_to_float_word.h"

#include <gtest/gtest.h>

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
        // The ends of the range: 2^-127 and (2 - 2^-23) * 2^127, and just
        // below 2^128, which truncates to the largest word.
        {"5.877471754111438e-39", 0x00800000},
        {"3.4028234663852886e38", 0x7FFFFFFF},
        {"3.4028236e38", 0x7FFFFFFF},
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
         {"5.877471754111437e-39", "3.4028237e38", "1e39", "-1e39", "1e-40", "1e999999999999"})
        EXPECT_EQ(float_word_from_decimal(text).error, "float " + std::string(text) + " out of range")
            << text;
    for (const char* text : {"", "-", ".", "e5", "1e", "1e+", "1.2.3", "0x10", "inf", "nan", "1,5", " 1"})
        EXPECT_EQ(float_word_from_decimal(text).error, "malformed float '" + std::string(text) + "'") << text;
}

}  // namespace
