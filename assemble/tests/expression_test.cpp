// Expressions on their own: values, precedence, names, `.`, and where an
// error lies.
#include "assemble/expression.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Names for the tests: two known, `later` without a value yet, `broken`
// failed quietly.
name_value test_names(std::string_view name) {
    static const std::map<std::string_view, int64_t, std::less<>> known = {{"size", 8}, {"base", 0x100}};
    if (auto it = known.find(name); it != known.end()) return {name_value::known, it->second, {}};
    if (name == "later") return {name_value::unknown, 0, {}};
    if (name == "broken") return {name_value::failed, 0, {}};
    return {name_value::failed, 0, "undefined name '" + std::string(name) + "'"};
}

evaluation value_of(std::string_view text) { return evaluate(text, 40, test_names); }

TEST(Expression, Values) {
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"0x7fffFFFF", 0x7FFFFFFF},
        {"0b1010", 10},
        {"9223372036854775807", INT64_MAX},
        {"-5", -5},
        {"+5", 5},
        {"- -5", 5},
        {"~0", -1},
        {"~0x0F & 0xFF", 0xF0},
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"10 - 3 - 2", 5},
        {"100 / 7 / 2", 7},
        {"-7 / 2", -3},
        {"-7 % 3", -1},
        {"1 << 4 + 1", 32},
        {"0x100 >> 4", 16},
        {"-16 >> 2", -4},
        {"1 | 2 ^ 3 & 4", 3},
        {"6 & 3 | 8", 10},
        {"5 ^ 1 | 1", 5},
        {"-1 << 63 >> 63", -1},
        {"-1 * (1 << 62) * 2", INT64_MIN},
        {"'A'", 65},
        {"'a' - 'A'", 32},
        {"'\\n'", 10},
        {"'\\0'", 0},
        {"'\\\\'", 92},
        {"'\\''", 39},
        {"'\"'", 34},
        {"'\\x41'", 65},
        {"'\\101'", 65},
        {"'\\377'", 255},
        {"';'", 59},
        {"' '", 32},
        {"size * 4 + base", 0x120},
        {".", 40},
        {". + 1", 41},
        {"(. - base) / size", (40 - 0x100) / 8},
        {"  ( ( 3 ) )  ", 3},
    };
    for (const auto& c : cases) {
        const evaluation e = value_of(c.text);
        EXPECT_EQ(e.error, "") << c.text;
        EXPECT_EQ(e.state, evaluation::known) << c.text;
        EXPECT_EQ(e.value, c.value) << c.text;
    }
}

TEST(Expression, ErrorsAndWhereTheyLie) {
    const struct {
        const char* text;
        size_t offset;
        const char* error;
    } cases[] = {
        {"", 0, "expected a value"},
        {"1 +", 3, "expected a value"},
        {"(1", 0, "missing ')'"},
        {"1)", 1, "unbalanced ')'"},
        {"1 2", 2, "unexpected '2'"},
        {"1 @ 2", 2, "unexpected '@'"},
        {"1 < 2", 2, "unexpected '<'"},
        {"1 || 2", 3, "unexpected '|'"},
        {"12z", 0, "malformed number '12z'"},
        {"0x", 0, "malformed number '0x'"},
        {"0b102", 0, "malformed number '0b102'"},
        {"9223372036854775808", 0, "number 9223372036854775808 does not fit 64 bits"},
        {"0x1_0", 0, "malformed number '0x1_0'"},
        {"r5 + 1", 0, "expected a number, got register r5"},
        {"'ab'", 0, "malformed character literal"},
        {"''", 0, "malformed character literal"},
        {"'\\q'", 1, "unknown escape \\q"},
        {"'\\x'", 1, "escape \\x without a hex digit"},
        {"'ab'", 0, "malformed character literal"},
        {"'a", 0, "malformed character literal"},
        {"1 + nowhere", 4, "undefined name 'nowhere'"},
        {"8 / (size - 8)", 2, "division by zero"},
        {"8 % 0", 2, "division by zero"},
        {"1 << 64", 2, "shift by 64 out of range (0 to 63)"},
        {"1 >> -1", 2, "shift by -1 out of range (0 to 63)"},
        {"3 << 62", 2, "value overflows 64 bits"},
        {"1 << 63", 2, "value overflows 64 bits"},
        {"9223372036854775807 + 1", 20, "value overflows 64 bits"},
        {"-9223372036854775807 - 2", 21, "value overflows 64 bits"},
        {"(1 << 62) * 2", 10, "value overflows 64 bits"},
        {"(-1 << 63) / -1", 11, "value overflows 64 bits"},
        {"-(-1 << 63)", 0, "value overflows 64 bits"},
        // The first error counts, even where a name has no value yet.
        {"later + 1 / 0", 10, "division by zero"},
        {"1 / 0 + nowhere", 2, "division by zero"},
    };
    for (const auto& c : cases) {
        const evaluation e = value_of(c.text);
        EXPECT_EQ(e.state, evaluation::failed) << c.text;
        EXPECT_EQ(e.error, c.error) << c.text;
        EXPECT_EQ(e.offset, c.offset) << c.text;
    }
}

// A name without a value yet makes the value unknown, unless something is
// wrong; a name that failed elsewhere fails quietly.
TEST(Expression, UnknownAndQuietlyFailedNames) {
    for (const char* text : {"later", "later + 1", "1 / later", "(later << 2) | size", "-later"})
        EXPECT_EQ(value_of(text).state, evaluation::unknown) << text;
    for (const char* text : {"broken", "broken + later", "1 + broken"}) {
        EXPECT_EQ(value_of(text).state, evaluation::failed) << text;
        EXPECT_EQ(value_of(text).error, "") << text;
    }
    EXPECT_EQ(value_of("later + nowhere").error, "undefined name 'nowhere'");
}

}  // namespace
