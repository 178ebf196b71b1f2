// Each instruction form assembles to the word its field layout gives:
// op 31..28, rs 27..22, rt/cimm 21..16, rd 15..10, imm 15..0, fnct 7..2.
#include <gtest/gtest.h>

#include "assemble/assembler.h"

namespace {

constexpr uint32_t fields(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm16) {
    return op << 28 | rs << 22 | rt << 16 | (imm16 & 0xFFFF);
}
constexpr uint32_t calc(uint32_t fnct, uint32_t rd, uint32_t rs, uint32_t rt, uint32_t low = 0) {
    return 1u << 28 | rs << 22 | rt << 16 | rd << 10 | fnct << 2 | low;
}

struct form_case {
    const char* source;  // one instruction, assembled at word 0
    uint32_t word;
};

const form_case cases[] = {
    {"ADDI r1, r2, 5", fields(0, 2, 1, 5)},
    {"ADDI r63, r0, -32768", fields(0, 0, 63, 0x8000)},
    {"addi r1, r1, 32767", fields(0, 1, 1, 0x7FFF)},
    {"ADDI r1, r2, -0x10", fields(0, 2, 1, 0xFFF0)},
    {"LOAD r5, -1(r0)", fields(2, 0, 5, 0xFFFF)},
    {"LOAD r5, (r7)", fields(2, 7, 5, 0)},
    {"STORE r63, 0x7fff(r62)", fields(3, 62, 63, 0x7FFF)},
    {"BEI r3, -32, 0", fields(4, 3, 0x20, 0xFFFF)},
    {"BNEI r3, 31, 1", fields(5, 3, 31, 0)},
    {"BLI r0, -1, 11", fields(6, 0, 63, 10)},
    {"BGEI r9, 0, -5", fields(7, 9, 0, 0xFFFA)},
    {"BE r0, r0, 0", 0x8000FFFF},
    {"BNE r1, r2, 3", fields(9, 1, 2, 2)},
    {"BL r1, r2, 3", fields(10, 1, 2, 2)},
    {"BGE r1, r2, 3", fields(11, 1, 2, 2)},
    {"FBL r4, r5, 32768", fields(12, 4, 5, 0x7FFF)},
    {"FBLE r4, r5, -32767", fields(13, 4, 5, 0x8000)},
    {"JAL r0, 0", 0xE000FFFF},
    {"JAL r63, 21", fields(14, 0, 63, 20)},
    {"JR r63, 0", fields(15, 63, 0, 0)},
    {"JR r1, -3", fields(15, 1, 0, 0xFFFD)},
    {"ADD r3, r1, r2", calc(0, 3, 1, 2)},
    {"SUB r3, r1, r2", calc(4, 3, 1, 2)},
    {"AND r3, r1, r2", calc(24, 3, 1, 2)},
    {"OR r3, r1, r2", calc(25, 3, 1, 2)},
    {"XOR r3, r1, r2", calc(26, 3, 1, 2)},
    {"XNOR r3, r1, r2", calc(27, 3, 1, 2)},
    {"FADD r63, r62, r61", calc(32, 63, 62, 61)},
    {"FSUB r1, r2, r3", calc(36, 1, 2, 3)},
    {"FMUL r1, r2, r3", calc(40, 1, 2, 3)},
    {"SIN r1, r2", calc(1, 1, 2, 0)},
    {"COS r1, r2", calc(2, 1, 2, 0)},
    {"ATAN r1, r2", calc(3, 1, 2, 0)},
    {"FINV r1, r2", calc(48, 1, 2, 0)},
    {"FSQRT r1, r2", calc(56, 1, 2, 0)},
    {"GET r1", 0x10000470},
    {"PUT r1, r2", calc(30, 1, 2, 0)},
    {"SLL r1, r2, 0", calc(8, 1, 2, 0)},
    {"SLL r1, r2, 7", calc(9, 1, 2, 0, 3)},
    {"SLL r1, r2, 31", calc(15, 1, 2, 0, 3)},
    {"SRR r1, r2, 1", calc(16, 1, 2, 0, 1)},
    {"SRR r1, r2, 30", calc(23, 1, 2, 0, 2)},
    {"srr R1, R2, 16", calc(20, 1, 2, 0)},
    // The calling convention's names (isa/abi.h) stand for their registers.
    {"ADD a1, zero, a8", calc(0, 1, 0, 8)},
    {"ADD t0, t22, s0", calc(0, 9, 31, 32)},
    {"ADD s28, fp, SP", calc(0, 60, 61, 62)},
    {"JAL lr, 1", fields(14, 0, 63, 0)},
    {"LOAD Lr, -1(sp)", fields(2, 62, 63, 0xFFFF)},
};

TEST(InstructionForms, EachFormGivesItsFieldLayout) {
    for (const auto& c : cases) {
        assembly a = assemble(c.source);
        ASSERT_TRUE(a.errors.empty()) << c.source << ": " << a.errors[0].message;
        ASSERT_EQ(a.words.size(), 1u) << c.source;
        EXPECT_EQ(a.words[0], c.word) << c.source << std::hex << " gave 0x" << a.words[0];
    }
}

// Displacements count from the word after the instruction, backward and
// forward, and a label may stand for an immediate.
TEST(InstructionForms, LabelsGiveDisplacementsAndAddresses) {
    assembly a = assemble(
        "top:  ADDI r1, r0, data   ; 0\n"
        "      BEI r1, 3, top      ; 1: back 2\n"
        "      BE r1, r2, done     ; 2: forward 1\n"
        "      JAL r63, top        ; 3\n"
        "done: LOAD r2, data(r0)   ; 4\n"
        "      JAL r0, done        ; 5\n"
        "data: .word done\n");
    ASSERT_TRUE(a.errors.empty()) << a.errors[0].message;
    EXPECT_EQ(a.words, (std::vector<uint32_t>{fields(0, 0, 1, 6), fields(4, 1, 3, 0xFFFE), fields(8, 1, 2, 1),
                                              fields(14, 0, 63, 0xFFFC), fields(2, 0, 2, 6),
                                              fields(14, 0, 0, 0xFFFE), 4}));
}

TEST(InstructionForms, LabelsAndCommentsMayStandAlone) {
    assembly a =
        assemble("; a comment line\n# another\n\nfirst:\nsecond: third: GET r2 # read\n  JAL r0, second\n");
    ASSERT_TRUE(a.errors.empty()) << a.errors[0].message;
    EXPECT_EQ(a.words, (std::vector<uint32_t>{calc(28, 2, 0, 0), fields(14, 0, 0, 0xFFFE)}));
}

}  // namespace
