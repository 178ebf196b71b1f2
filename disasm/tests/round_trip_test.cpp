// Assembling the disassembly of any word, at the word's own address, gives
// the word back.
#include <gtest/gtest.h>

#include <random>

#include "assemble/assembler.h"
#include "disasm/disassembler.h"
#include "isa/instruction_set.h"

namespace {

void expect_round_trip(const std::vector<uint32_t>& words) {
    std::string source;
    for (size_t address = 0; address < words.size(); ++address)
        source += disassemble(words[address], static_cast<int64_t>(address)) + "\n";
    assembly back = assemble(source);
    ASSERT_TRUE(back.errors.empty()) << "line " << back.errors[0].line << ": " << back.errors[0].message;
    ASSERT_EQ(back.words.size(), words.size());
    for (size_t i = 0; i < words.size(); ++i)
        ASSERT_EQ(back.words[i], words[i])
            << "word " << i << ": " << disassemble(words[i], static_cast<int64_t>(i));
}

TEST(RoundTrip, RandomWords) {
    std::mt19937 random(12345);
    std::vector<uint32_t> words(100000);
    for (auto& word : words) word = random();
    expect_round_trip(words);
}

// Random words rarely leave the ignored bits clear; with them cleared every
// defined form must come back as an instruction, not as a .word.
TEST(RoundTrip, RandomInstructionsWithoutIgnoredBits) {
    std::mt19937 random(54321);
    std::vector<uint32_t> words(100000);
    for (size_t i = 0; i < words.size(); ++i) {
        uint32_t word = random();
        if (i % 2) word = (word & 0x0FFFFFFF) | 1u << 28;  // half of them CALC
        if (const instruction_form* form = form_of(word)) word &= significant_bits(*form);
        words[i] = word;
        std::string text = disassemble(word, static_cast<int64_t>(i));
        EXPECT_EQ(text.rfind(".word", 0) == 0, form_of(word) == nullptr) << text;
    }
    expect_round_trip(words);
}

TEST(RoundTrip, EveryFunctionCodeAndShiftAmount) {
    std::vector<uint32_t> words;
    for (uint32_t fnct = 0; fnct < 64; ++fnct)
        for (uint32_t low = 0; low < 4; ++low)
            for (uint32_t ignored : {0u, 0x100u, 0x3F0000u})
                words.push_back(encode_calc(fnct, 7, 9, 0, low) | ignored);
    expect_round_trip(words);
}

}  // namespace
