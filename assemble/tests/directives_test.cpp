// The data directives (.word, .float, .ascii, .asciz, .space, .align, .org,
// .prefix), named constants and the image's bytes.
#include <gtest/gtest.h>

#include "assemble/assembler.h"
#include "testing/run_program.h"

namespace {

TEST(Directives, WordTakesAnyThirtyTwoBitValue) {
    assembly a =
        assemble(".word 0\n.word 0xFFFFFFFF\n.word -2147483648\n.word 4294967295\n.word 0x10000014\n");
    ASSERT_TRUE(a.errors.empty());
    EXPECT_EQ(a.words, (std::vector<uint32_t>{0, 0xFFFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000014}));
}

TEST(Directives, SpacePlacesZeroWordsAndMovesLabels) {
    assembly a = assemble(".word 7\n.space 3\nafter: .word after\n.space 0\n.word 9\n");
    ASSERT_TRUE(a.errors.empty());
    EXPECT_EQ(a.words, (std::vector<uint32_t>{7, 0, 0, 0, 4, 9}));
}

TEST(Directives, FloatPlacesTheFloatWord) {
    assembly a = assemble(".float 1.0\n.float -0.5\n.float 0\n");
    ASSERT_TRUE(a.errors.empty());
    EXPECT_EQ(a.words, (std::vector<uint32_t>{0x40000000, 0xBF800000, 0}));
}

TEST(Directives, ListsAndExpressions) {
    assembly a = assemble(
        "COUNT = 3\n"
        ".equ STEP, COUNT * 2\n"
        "first: .word COUNT, STEP - 1, first, ., . - first, 'A' | 0x100, -1\n"
        ".float 1.5, -0.5, 0\n");
    ASSERT_TRUE(a.errors.empty()) << a.errors[0].message;
    EXPECT_EQ(a.words, (std::vector<uint32_t>{3, 5, 0, 3, 4, 0x141, 0xFFFFFFFF, 0x40400000, 0xBF800000, 0}));
}

TEST(Directives, AsciiOneCharacterPerWordWithCEscapes) {
    assembly a = assemble(".ascii \"Hi\\n\", \"\\t\\\"\\\\\\0\\x7F\\101\\377\"\n.asciz \"ok\", \"\"\n");
    ASSERT_TRUE(a.errors.empty()) << a.errors[0].message;
    EXPECT_EQ(a.words,
              (std::vector<uint32_t>{'H', 'i', '\n', '\t', '"', '\\', 0, 0x7F, 'A', 0xFF, 'o', 'k', 0, 0}));
    // Comment characters and commas inside strings and character literals are text.
    a = assemble(".ascii \"a;b#c,d\"  ; comment\n.word ';', ',', '#'  # comment\n");
    ASSERT_TRUE(a.errors.empty()) << a.errors[0].message;
    EXPECT_EQ(a.words, (std::vector<uint32_t>{'a', ';', 'b', '#', 'c', ',', 'd', ';', ',', '#'}));
}

TEST(Directives, SpaceAlignAndOrgPlaceFillWords) {
    assembly a = assemble(
        ".word 7\n"
        ".space 2, 0x55\n"
        ".align 4\n"
        "four: .word four\n"
        ".align 1\n"
        ".org 8\n"
        "eight: .word eight\n"
        ".org 9\n"
        ".space 1, end\n"
        "end:\n");
    ASSERT_TRUE(a.errors.empty()) << a.errors[0].message;
    EXPECT_EQ(a.words, (std::vector<uint32_t>{7, 0x55, 0x55, 0, 4, 0, 0, 0, 8, 10}));
}

// A constant defined further on, or one that depends on a later label, has
// its value wherever the second pass needs it; sizes need theirs at once.
TEST(Directives, ConstantsAndLabelsInAnyOrder) {
    assembly a = assemble(
        "      ADDI r1, r0, LENGTH\n"
        "      ADDI r2, r0, table_end - table\n"
        "LENGTH = table_end - table\n"
        "WORDS = 2\n"
        "table: .space WORDS\n"
        "table_end:\n");
    ASSERT_TRUE(a.errors.empty()) << a.errors[0].message;
    EXPECT_EQ(a.words, (std::vector<uint32_t>{0x00010002, 0x00020002, 0, 0}));
}

TEST(Directives, PrefixIsKeptAndCommentCharactersInItsStringAreText) {
    assembly a = assemble(".prefix \"echo \\\"a;b#c\\\" \\\\\"  ; the comment\nGET r1\n");
    ASSERT_TRUE(a.errors.empty()) << a.errors[0].message;
    EXPECT_EQ(a.prefix, "echo \"a;b#c\" \\");
    EXPECT_EQ(a.words.size(), 1u);
}

TEST(Directives, DirectivesAndMnemonicsIgnoreLetterCase) {
    assembly a = assemble(".WORD 1\n.Space 1\nGeT r1\n");
    ASSERT_TRUE(a.errors.empty());
    EXPECT_EQ(a.words, (std::vector<uint32_t>{1, 0, 0x10000470}));
}

TEST(ImageBytes, WordsLeastSignificantByteFirstThenThePrefixBlock) {
    assembly a = assemble(".word 0x11223344\n.prefix \"ls\"\n");
    std::string with = image_bytes(a);
    ASSERT_EQ(with.size(), 4u + 256u);
    EXPECT_EQ(with.substr(0, 4), "\x44\x33\x22\x11");
    EXPECT_EQ(with.substr(4, 2), "ls");
    EXPECT_EQ(with.substr(6), std::string(254, '\0'));
    EXPECT_EQ(image_bytes(a, false), "\x44\x33\x22\x11");
    EXPECT_EQ(image_bytes(assemble("")), std::string(256, '\0'));
}

TEST(ImageBytes, ListingCommandFillsTheBlockWithBlanks) {
    std::string prefix = listing_command_prefix("./disasm prog.bin");
    ASSERT_EQ(prefix.size(), 256u);
    EXPECT_EQ(prefix, "./disasm prog.bin" + std::string(256 - 17, ' '));
    EXPECT_EQ(listing_command_prefix(std::string(255, 'x')), std::string(255, 'x') + " ");
}

}  // namespace
