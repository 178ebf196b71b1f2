// The code words of an image and the listing lines around a pc.
#include "disasm/listing.h"

#include <gtest/gtest.h>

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

TEST_F(Window, PcOutsideTheCodeIsSaid) {
    std::string text = listing_around(code, 41, 2);
    EXPECT_EQ(text,
              "        39  00000027  ADDI  r0, r0, 39\n"
              "=> 41 lies outside the code (words 0 to 39)\n");
    EXPECT_EQ(listing_around(code, -5, 2), "=> -5 lies outside the code (words 0 to 39)\n");
    EXPECT_EQ(listing_around({}, 0, 8), "=> 0 lies outside the code, which is empty\n");
}

}  // namespace
