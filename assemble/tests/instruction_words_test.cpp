// The instruction builders that the tests share give the words that the
// assembler writes for the same instructions.
#include "isa/instruction_words.h"

#include <gtest/gtest.h>

#include <vector>

#include "assemble/assembler.h"

namespace {

TEST(InstructionWords, AreTheWordsOfTheirAssemblyText) {
    const struct {
        uint32_t word;
        const char* source;  // assembled at word 0
    } cases[] = {
        {encode::end_of_run, "JAL r0, 0"},
        {encode::no_op, "ADDI r0, r0, 0"},
        {encode::addi(3, 1, -32768), "ADDI r3, r1, -32768"},
        {encode::load(5, -1, 7), "LOAD r5, -1(r7)"},
        {encode::store(63, 0x7FFF, 62), "STORE r63, 0x7fff(r62)"},
        {encode::get(1), "GET r1"},
        {encode::put(2, 1), "PUT r2, r1"},
        {encode::sll(1, 2, 7), "SLL r1, r2, 7"},
        {encode::srr(1, 2, 31), "SRR r1, r2, 31"},
        {encode::srr(4, 4, 8), "SRR r4, r4, 8"},
    };
    for (const auto& c : cases) {
        const assembly a = assemble(c.source);
        ASSERT_TRUE(a.errors.empty()) << c.source;
        EXPECT_EQ(a.words, std::vector<uint32_t>{c.word}) << c.source;
    }
}

// The two words a test most often needs: the end of a run and a stop.
TEST(InstructionWords, EndOfRunAndUndefinedFunction) {
    EXPECT_EQ(encode::end_of_run, 0xE000FFFFu);
    EXPECT_EQ(encode::undefined_function, 0x10000014u);  // function code 5
}

}  // namespace
