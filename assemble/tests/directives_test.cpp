// The data directives (.word, .float, .space, .prefix) and the image's bytes.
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
