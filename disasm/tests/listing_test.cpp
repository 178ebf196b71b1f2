// The code words of an image and the listing lines around a pc.
#include "disasm/listing.h"

#include <gtest/gtest.h>

#include "assemble/assembler.h"
#include "testing/run_program.h"

namespace {

TEST(CodeWords, TheLast256BytesAreThePrefixNotCode) {
    std::string image = words_to_bytes({0x10000470, 0xE000FFFF}) + std::string(256, 'x');
    EXPECT_EQ(code_words(image), (std::vector<uint32_t>{0x10000470, 0xE000FFFF}));
    EXPECT_EQ(code_words(image, false).size(), 2u + 64u);
    EXPECT_TRUE(code_words(std::string(256, '\0')).empty());
}

TEST(CodeWords, ShortImagesAreAllCodeAndPartialWordsKeepTheFill) {
    EXPECT_EQ(code_words(words_to_bytes({1, 2})), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(code_words(std::string("\x11\x22", 2)), (std::vector<uint32_t>{0xCCCC2211}));
    EXPECT_TRUE(code_words("").empty());
}

TEST(Listing, OneLinePerWordWithAddressAndHex) {
    EXPECT_EQ(listing({0x10000470, 0x10000014}),
              "         0  10000470  GET   r1\n"
              "         1  10000014  .word 0x10000014  ; undefined function code 5\n");
    EXPECT_EQ(listing_line(1048575, 0xE000FFFF, true), "=> 1048575  E000FFFF  JAL   r0, 1048575\n");
}

class Window : public ::testing::Test {
protected:
    // Word i is ADDI r0, r0, i, so each line shows its own address.
    Window() {
        for (uint32_t i = 0; i < 40; ++i) code.push_back(i);
    }
    std::vector<int64_t> addresses(const std::string& text, int64_t& marked) {
        std::vector<int64_t> result;
        marked = -1;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            std::string line = text.substr(start, end - start);
            int64_t address = std::stoll(line.substr(3, 7));
            if (line.rfind("=> ", 0) == 0) marked = address;
            result.push_back(address);
            start = end + 1;
        }
        return result;
    }
    std::vector<int64_t> range(int64_t first, int64_t last) {
        std::vector<int64_t> r;
        for (int64_t a = first; a <= last; ++a) r.push_back(a);
        return r;
    }
    std::vector<uint32_t> code;
};

TEST_F(Window, ContextLinesOnEachSideAndTheMarkAtPc) {
    int64_t marked;
    EXPECT_EQ(addresses(listing_around(code, 20, 8), marked), range(12, 28));
    EXPECT_EQ(marked, 20);
    EXPECT_EQ(addresses(listing_around(code, 20, 0), marked), range(20, 20));
    EXPECT_EQ(marked, 20);
    EXPECT_EQ(listing_around(code, 20, 0), "=>      20  00000014  ADDI  r0, r0, 20\n");
}

TEST_F(Window, ClippedAtTheEndsOfTheCode) {
    int64_t marked;
    EXPECT_EQ(addresses(listing_around(code, 2, 8), marked), range(0, 10));
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(addresses(listing_around(code, 39, 8), marked), range(31, 39));
    EXPECT_EQ(marked, 39);
}

TEST_F(Window, AroundAnotherPlaceThePcIsMarkedOnlyWhereItLies) {
    int64_t marked;
    EXPECT_EQ(addresses(listing_window(code, 10, 2, 11), marked), range(8, 12));
    EXPECT_EQ(marked, 11);
    EXPECT_EQ(addresses(listing_window(code, 10, 2, 30), marked), range(8, 12));
    EXPECT_EQ(marked, -1);
    EXPECT_EQ(listing_window(code, 45, 2, 0), "   45 lies outside the code (words 0 to 39)\n");
}

TEST_F(Window, PcOutsideTheCodeIsSaid) {
    std::string text = listing_around(code, 41, 2);
    EXPECT_EQ(text,
              "        39  00000027  ADDI  r0, r0, 39\n"
              "=> 41 lies outside the code (words 0 to 39)\n");
    EXPECT_EQ(listing_around(code, -5, 2), "=> -5 lies outside the code (words 0 to 39)\n");
    EXPECT_EQ(listing_around({}, 0, 8), "=> 0 lies outside the code, which is empty\n");
}

}  // namespace

namespace {

// The map that assemble wrote for `source`.
struct mapped {
    std::vector<uint32_t> code;
    symbol_map map;
};

mapped assembled(const std::string& source) {
    const assembly a = assemble(source);
    for (const auto& e : a.errors) ADD_FAILURE() << error_text(e);
    return {a.words, a.map};
}

TEST(MappedListing, LabelsNamesAndData) {
    const mapped m = assembled(
        "start:  LOAD r1, value(r0)\n"
        "loop:   ADDI r1, r1, -1\n"
        "        BNEI r1, 0, loop\n"
        "        HALT\n"
        "value:  .word 3, start\n"
        "pi:     .float 3.1415926, 0\n"
        "text:   .asciz \"Hi \\\"there\\\"\\n\\t\\x01\\\\\"\n"
        "        .ascii \"twenty characters...\"\n"
        "one: other: .space 3\n"
        "        .space 2, 7\n"
        "end:\n");
    EXPECT_EQ(listing(m.code, &m.map),
              "                      start:\n"
              "         0  20010004  LOAD  r1, value(r0)\n"
              "                      loop:\n"
              "         1  0041FFFF  ADDI  r1, r1, -1\n"
              "         2  5040FFFE  BNEI  r1, 0, loop\n"
              "         3  8000FFFF  BE    r0, r0, 3\n"
              "                      value:\n"
              "         4  00000003  .word 0x00000003\n"
              "         5  00000000  .word 0x00000000\n"
              "                      pi:\n"
              "         6  40C90FDA  .float 3.1415926\n"
              "         7  00000000  .float 0\n"
              "                      text:\n"
              "         8  00000048  .ascii \"Hi \\\"there\\\"\\n\"\n"
              "        19  00000009  .ascii \"\\t\\x01\\\\\\0twenty chara\"\n"
              "        35  00000063  .ascii \"cters...\"\n"
              "                      one:\n"
              "                      other:\n"
              "        43  00000000  .space 3\n"
              "        46  00000007  .space 2, 0x00000007\n"
              "                      end:\n");
}

// Words that their range's kind cannot write stay words.
TEST(MappedListing, WordsThatTheirKindCannotWrite) {
    symbol_map map;
    map.ranges = {{0, 2, data_kind::float_word}, {2, 3, data_kind::ascii}, {5, 2, data_kind::space}};
    const std::vector<uint32_t> code = {0x80000000, 0x00000001, 'a', 0x141, 'b', 1, 2, 0x10000470};
    EXPECT_EQ(listing(code, &map),
              "         0  80000000  .word 0x80000000\n"
              "         1  00000001  .word 0x00000001\n"
              "         2  00000061  .ascii \"a\"\n"
              "         3  00000141  .word 0x00000141\n"
              "         4  00000062  .ascii \"b\"\n"
              "         5  00000001  .space 1, 0x00000001\n"
              "         6  00000002  .space 1, 0x00000002\n"
              "         7  10000470  GET   r1\n");
}

// A window starts and ends where it must, within a run too, and marks the
// line that holds the pc.
TEST(MappedListing, Windows) {
    const mapped m = assembled("      GET r1\nbuf:  .space 10\nnext: GET r2\n      .ascii \"abcdef\"\n");
    EXPECT_EQ(listing_around(m.code, 11, 2, &m.map),
              "         9  00000000  .space 2\n"
              "                      next:\n"
              "=>      11  10000870  GET   r2\n"
              "        12  00000061  .ascii \"ab\"\n");
    EXPECT_EQ(listing_around(m.code, 12, 0, &m.map), "=>      12  00000061  .ascii \"a\"\n");
    EXPECT_EQ(listing_around(m.code, 5, 2, &m.map), "=>       3  00000000  .space 5\n");
    EXPECT_EQ(listing_around(m.code, 20, 3, &m.map),
              "        17  00000066  .ascii \"f\"\n"
              "=> 20 lies outside the code (words 0 to 17)\n");
}

TEST(MappedListing, WithoutAMapAsBefore) {
    const std::vector<uint32_t> code = {0x10000470, 0x5040FFFF, 0x40000000};
    EXPECT_EQ(listing(code, nullptr), listing(code));
    EXPECT_EQ(listing(code),
              "         0  10000470  GET   r1\n"
              "         1  5040FFFF  BNEI  r1, 0, 1\n"
              "         2  40000000  BEI   r0, 0, 3\n");
    EXPECT_EQ(assembly_source(code),
              "        GET   r1\n"
              "        BNEI  r1, 0, 1\n"
              "        BEI   r0, 0, 3\n");
}

}  // namespace
