// The console's expressions: every form, C's precedence, the machine's
// wrapping arithmetic, and the part at fault named in each error.
#include "simulate/debugger/expression.h"

#include <gtest/gtest.h>

#include <string>

#include "simulate/engines/engine.h"
#include "simulate/machine.h"

namespace {

name_value names(std::string_view name) {
    if (name == "loop") return {12, false, ""};
    if (name == "counts") return {45, false, ""};
    if (name == "COUNT") return {26, true, ""};
    if (name == "top") return {1048576, false, ""};
    return {std::nullopt, false, "no label '" + std::string(name) + "' in the symbol map"};
}

class Expression : public ::testing::Test {
protected:
    void SetUp() override {
        reset_machine();
        reg[1] = 3;
        reg[2] = 0xFFFFFFFE;  // -2
        reg[62] = 0x100000 - 4;
        reg[63] = 0x25;
        pc = 7;
        mem[45] = 99;
        mem[46] = 45;
        mem[0x100000 - 4] = 0xABCD;
    }
    void TearDown() override { reset_machine(); }
};

TEST_F(Expression, EveryFormHasItsValue) {
    const struct {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"12", 12},
        {"0x1F", 31},
        {"0XfF", 255},
        {"-1", 0xFFFFFFFF},
        {"4294967295", 0xFFFFFFFF},
        {"'A'", 65},
        {"'\\n'", 10},
        {"'\\''", 39},
        {"'\\x7F'", 127},
        {"loop", 12},
        {"loop+3", 15},
        {"loop - 2", 10},
        {"COUNT", 26},
        {"r1", 3},
        {"R1", 3},
        {"$r1", 3},
        {"a1", 3},
        {"sp", 0x100000 - 4},
        {"$sp", 0x100000 - 4},
        {"lr", 0x25},
        {"pc", 7},
        {"$pc", 7},
        {"*counts", 99},
        {"**(counts + 1)", 99},
        {"*sp", 0xABCD},
        {"*(sp)", 0xABCD},
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"10 - 4 - 3", 3},
        {"7 / 2", 3},
        {"-7 / 2", 0xFFFFFFFD},
        {"r2 / 2", 0xFFFFFFFF},
        {"-7 % 3", 0xFFFFFFFF},
        {"0x80000000 / -1", 0x80000000},
        {"1 << 4 | 1", 17},
        {"1 << 32", 0},
        {"r2 >> 1", 0xFFFFFFFF},
        {"0x80000000 >> 31", 0xFFFFFFFF},
        {"6 & 3", 2},
        {"6 ^ 3", 5},
        {"6 | 3", 7},
        {"~0", 0xFFFFFFFF},
        {"!0", 1},
        {"!5", 0},
        {"r2 < 0", 1},
        {"r2 < r1", 1},
        {"0xFFFFFFFF > 0", 0},
        {"r1 <= 3", 1},
        {"r1 >= 4", 0},
        {"r1 == 3", 1},
        {"r1 != 3", 0},
        {"r1 == 3 && *counts == 99", 1},
        {"r1 == 4 && 1 / 0", 0},
        {"r1 == 3 || 1 / 0", 1},
        {"0 || 0", 0},
        {"5 && 7", 1},
        {"1 + 2 == 3 && 4 < 5", 1},
        {"0xFFFFFFFF + 2", 1},
        {"  r1  ", 3},
        {"+r1", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expression_reading reading = read_expression(c.text, names);
        ASSERT_TRUE(reading.expr) << reading.error;
        std::string error;
        std::optional<uint32_t> value = reading.expr->evaluate(error);
        ASSERT_TRUE(value) << error;
        EXPECT_EQ(*value, c.value);
    }
}

TEST_F(Expression, WhatIsWrongIsNamed) {
    const std::string deep(65, '(');
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "an empty expression"},
        {"1 +", "a value missing in '1 +'"},
        {"(1 + 2", "')' missing in '(1 + 2'"},
        {"1 + 2)", "unexpected ')' in '1 + 2)'"},
        {"12ab", "'12ab' is not a number"},
        {"loop + 12ab", "'12ab' is not a number in 'loop + 12ab'"},
        {"4294967296", "'4294967296' does not fit in 32 bits"},
        {"99999999999999999999999", "'99999999999999999999999' does not fit in 32 bits"},
        {"r1 @ 2", "unexpected '@' in 'r1 @ 2'"},
        {"nowhere + 1", "no label 'nowhere' in the symbol map"},
        {"$foo", "'$foo' is not a register (r0 to r63)"},
        {"r64", "'r64' is not a register (r0 to r63)"},
        {"r1 + r099", "'r099' is not a register (r0 to r63) in 'r1 + r099'"},
        {"'ab'", "''ab'' is not a number"},
        {deep, "nested more than 64 deep in '" + deep + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expression_reading reading = read_expression(c.text, names);
        EXPECT_FALSE(reading.expr);
        EXPECT_EQ(reading.error, c.error);
    }
    // Deep nesting is refused, not followed down the stack; long chains are fine.
    EXPECT_FALSE(read_expression(std::string(200000, '-') + "1", names).expr);
    std::string chain = "1";
    for (int i = 0; i < 100000; ++i) chain += "+1";
    expression_reading long_one = read_expression(chain, names);
    ASSERT_TRUE(long_one.expr);
    std::string error;
    EXPECT_EQ(long_one.expr->evaluate(error), 100001u);
}

TEST_F(Expression, ValuesThatCannotBeHad) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"r1 / 0", "a division by zero in 'r1 / 0'"},
        {"5 % (r1 - 3)", "a division by zero in '5 % (r1 - 3)'"},
        {"*top", "the word at 1048576 of '*top' lies outside the memory (0 to 1048575)"},
        {"*-1", "the word at 4294967295 of '*-1' lies outside the memory (0 to 1048575)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expression_reading reading = read_expression(c.text, names);
        ASSERT_TRUE(reading.expr) << reading.error;
        std::string error;
        EXPECT_FALSE(reading.expr->evaluate(error));
        EXPECT_EQ(error, c.error);
    }
}

// What a command does with an expression depends on its shape: a location
// that is a number or a label, a register to set, a word to write or watch.
TEST_F(Expression, ShapesAndWhatTheyRead) {
    using shape = expression::shape;
    const struct {
        const char* text;
        shape form;
        bool reads_machine;
    } cases[] = {
        {"12", shape::number, false},          {"'a'", shape::number, false},
        {"loop", shape::label, false},         {"COUNT", shape::constant, false},
        {"sp", shape::a_register, true},       {"pc", shape::a_register, true},
        {"*counts", shape::memory_word, true}, {"*(sp + 1)", shape::memory_word, true},
        {"loop+1", shape::other, false},       {"(12)", shape::other, false},
        {"-1", shape::other, false},           {"*r1 + 1", shape::other, true},
        {"r1 == 3", shape::other, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expression_reading reading = read_expression(c.text, names);
        ASSERT_TRUE(reading.expr) << reading.error;
        EXPECT_EQ(reading.expr->form(), c.form);
        EXPECT_EQ(reading.expr->reads_machine(), c.reads_machine);
    }
    std::string error;
    expression_reading word = read_expression("*(sp + 1)", names);
    EXPECT_EQ(word.expr->word_address(error), 0x100000u - 3);
    EXPECT_EQ(read_expression("sp", names).expr->register_number(), 62u);
    EXPECT_EQ(read_expression("$pc", names).expr->register_number(), pc_register);
}

}  // namespace
