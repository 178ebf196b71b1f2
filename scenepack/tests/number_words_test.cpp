// The conversion of one word into an item, and the text of one output word.
#include "scenepack/number_words.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>

#include "scenepack/formats.h"
#include "scenepack/scene.h"
#include "scenepack/scene_output.h"

namespace {

struct word_case {
    const char* word;
    word_fault fault;
    uint32_t bits;
};

constexpr auto none = word_fault::none;
constexpr auto not_a_number = word_fault::not_a_number;
constexpr auto out_of_range = word_fault::out_of_range;

void expect_items(item_value (*item)(std::string_view), std::initializer_list<word_case> cases) {
    for (const word_case& c : cases) {
        SCOPED_TRACE(c.word);
        item_value value = item(c.word);
        EXPECT_EQ(value.fault, c.fault);
        if (c.fault == none) {
            EXPECT_EQ(value.bits, c.bits);
        }
    }
}

}  // namespace

// clang-format off
TEST(IntegerItem, TakesWholeDecimalWordsOfThirtyTwoBits) {
    expect_items(integer_item, {
        {"0", none, 0}, {"-0", none, 0}, {"+7", none, 7}, {"007", none, 7},
        {"-1", none, 0xFFFFFFFF}, {"2147483647", none, 0x7FFFFFFF}, {"-2147483648", none, 0x80000000},
        {"2147483648", out_of_range, 0}, {"-2147483649", out_of_range, 0},
        {"4294967295", out_of_range, 0}, {"000000000000000000000000000001", none, 1},
        {"123456789012345678901234567890", out_of_range, 0},
        {"3.0", not_a_number, 0}, {"1e3", not_a_number, 0}, {"0x10", not_a_number, 0},
        {"12a", not_a_number, 0}, {"99999999999999999999x", not_a_number, 0},
        {"", not_a_number, 0}, {"-", not_a_number, 0}, {"+-1", not_a_number, 0}, {"--1", not_a_number, 0},
    });
}

TEST(FloatItem, TakesWholeFiniteDecimalAndHexWordsOfSingleRange) {
    expect_items(float_item, {
        {"1", none, 0x3F800000}, {"1.0", none, 0x3F800000}, {"3", none, 0x40400000},
        {"-0", none, 0x80000000}, {".5", none, 0x3F000000}, {"5.", none, 0x40A00000},
        {"+2.5", none, 0x40200000}, {"1E+3", none, 0x447A0000}, {"0.1", none, 0x3DCCCCCD},
        {"0x1.8p1", none, 0x40400000}, {"-0X1P-1", none, 0xBF000000}, {"0x.8", none, 0x3F000000},
        {"0e999", none, 0}, {"1e-45", none, 0x00000001}, {"1e-40", none, 0x000116C2},
        // Largest value and the halfway point above it, past which a value
        // rounds to infinity.
        {"3.4028235e38", none, 0x7F7FFFFF}, {"3.4028235677e38", none, 0x7F7FFFFF},
        {"3.4028235678e38", out_of_range, 0}, {"-1e39", out_of_range, 0}, {"0x1p128", out_of_range, 0},
        // Half the smallest subnormal is the point below which a value
        // rounds to zero.
        {"7.1e-46", none, 0x00000001}, {"7e-46", out_of_range, 0}, {"1e-50", out_of_range, 0},
        {"inf", not_a_number, 0}, {"-infinity", not_a_number, 0}, {"nan", not_a_number, 0},
        {"1.0x", not_a_number, 0}, {"1,5", not_a_number, 0}, {"1e", not_a_number, 0},
        {"1e39x", not_a_number, 0}, {".", not_a_number, 0}, {"0x", not_a_number, 0},
        {"0x-1", not_a_number, 0}, {"+-1", not_a_number, 0}, {"-", not_a_number, 0}, {"", not_a_number, 0},
    });
}
// clang-format on

// Every number word the C library's strtof takes whole gives its result, or
// a range fault where strtof overflows or underflows to zero.
TEST(FloatItem, AgreesWithStrtofOnRandomWords) {
    std::mt19937 random(8);
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    int numbers = 0, range_faults = 0;
    for (int trial = 0; trial < 100000; ++trial) {
        const char* signs[] = {"", "", "+", "-"};
        std::string word = signs[pick(4)];
        bool hex = pick(4) == 0;
        const char* digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
        if (hex) word += "0x";
        int before = pick(20), after = pick(3) == 0 ? -1 : pick(20);
        for (int i = 0; i < before; ++i) word += digits[pick(hex ? 22 : 10)];
        if (after >= 0) word += '.';
        for (int i = 0; i < after; ++i) word += digits[pick(hex ? 22 : 10)];
        if (pick(2) == 0)
            word += (hex ? "p" : "e") + std::to_string(pick(hex ? 360 : 110) - (hex ? 200 : 60));

        char* end;
        errno = 0;
        float expected = std::strtof(word.c_str(), &end);
        if (*end != '\0' || end == word.c_str()) continue;  // not a number word
        SCOPED_TRACE(word);
        ++numbers;
        item_value value = float_item(word);
        if (std::isinf(expected) || (expected == 0 && errno == ERANGE)) {
            ++range_faults;
            EXPECT_EQ(value.fault, out_of_range);
        } else {
            uint32_t bits;
            std::memcpy(&bits, &expected, 4);
            EXPECT_EQ(value.fault, none);
            EXPECT_EQ(value.bits, bits);
        }
    }
    EXPECT_GT(numbers, 50000);
    EXPECT_GT(range_faults, 1000);
}

// The formats are types of their own: a format text, or a format of the
// other kind, does not compile where a format belongs.
static_assert(std::is_invocable_v<decltype(&process), byte_format, item_format>);
static_assert(!std::is_invocable_v<decltype(&process), byte_format, const char*>);
static_assert(!std::is_invocable_v<decltype(&process), item_format, byte_format>);
static_assert(!std::is_invocable_v<decltype(&word_text), const char*, uint32_t, char*>);

TEST(WordText, IsEachByteLeastSignificantFirstInTheFormat) {
    for (byte_format out : {B, H}) {
        for (uint32_t byte = 0; byte < 256; ++byte) {
            uint32_t word = byte | (byte ^ 0xA5) << 8 | (255 - byte) << 16 | (byte * 7 & 0xFF) << 24;
            std::string expected;
            for (int i = 0; i < 4; ++i) {
                char piece[8];
                int length = std::snprintf(piece, sizeof piece, format_text(out), (word >> (8 * i)) & 0xFF);
                expected.append(piece, length);
            }
            char text[longest_word_text];
            EXPECT_EQ(std::string(text, word_text(out, word, text)), expected)
                << format_text(out) << " " << word;
        }
    }
}
