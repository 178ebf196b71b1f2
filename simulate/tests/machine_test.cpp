// Loading, the run loop and every integer, memory, branch and jump
// instruction, run in-process on the global machine.
#include "simulate/machine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "isa/encoding.h"
#include "isa/instruction_words.h"
#include "simulate/core/flagged_words.h"
#include "simulate/core/statistics.h"
#include "simulate/engines/engine.h"
#include "simulate/tests/engine_choice.h"

namespace {

using namespace opcode;
using namespace function_code;

class Machine : public ::testing::Test {
protected:
    void SetUp() override { reset_machine(); }
    // Runs one instruction at address `at` and returns the dpc it left.
    int32_t step(uint32_t word, int32_t at = 0) {
        pc = at;
        mem[at] = word;
        memory_changed(at, 1);  // a word written behind the engine's back, as the console does
        run_until_stop(1);
        return dpc;
    }
    void load_file(const std::string& bytes) {
        FILE* file = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
        load_image(file);
        std::fclose(file);
    }
};

TEST_F(Machine, LoaderFillsWith0xCCAndKeepsAPartialLastWord) {
    std::string bytes(1026, '\0');
    bytes[0] = 0x78, bytes[3] = 0x12;
    bytes[1024] = 0x11, bytes[1025] = 0x22;
    load_file(bytes);
    EXPECT_EQ(image_length, 1026u);
    EXPECT_EQ(mem[0], 0x12000078u);
    EXPECT_EQ(mem[255], 0u);
    EXPECT_EQ(mem[256], 0xCCCC2211u);
    EXPECT_EQ(mem[257], 0xCCCCCCCCu);
    EXPECT_EQ(mem[memory_words - 1], 0xCCCCCCCCu);
}

TEST_F(Machine, LoaderReadsAtMostTheWholeMemory) {
    std::string bytes(memory_bytes + 5, '\x01');
    load_file(bytes);
    EXPECT_EQ(image_length, memory_bytes);
    EXPECT_EQ(mem[memory_words - 1], 0x01010101u);
}

TEST_F(Machine, EmptyImageWalksMemoryAndStopsAtTheWrap) {
    load_file("");
    EXPECT_EQ(image_length, 0u);
    EXPECT_EQ(run_until_stop(2 * memory_words), memory_words);  // 0xCCCCCCCC never branches here
    EXPECT_STREQ(status, pc_out_of_range_message);
    EXPECT_EQ(pc, 0);
}

TEST_F(Machine, PcWrapsBothWays) {
    EXPECT_EQ(step(encode_word(JAL, 0, 0, -2)), -1);
    EXPECT_EQ(pc, static_cast<int32_t>(address_mask));
    EXPECT_STREQ(status, pc_out_of_range_message);
    status = nullptr;
    step(encode::no_op, static_cast<int32_t>(address_mask));
    EXPECT_EQ(pc, 0);
    EXPECT_STREQ(status, pc_out_of_range_message);
}

// The messages of one instruction add up; one that a stop has shown (and an
// answer kept) is replaced by the next one raised.
TEST_F(Machine, MessagesOfOneInstructionAddUp) {
    step(encode::undefined_function, static_cast<int32_t>(address_mask));
    EXPECT_EQ(std::string(status), std::string(undefined_function_message) + pc_out_of_range_message);
    messages_shown();
    step(encode::undefined_function, 5);
    EXPECT_STREQ(status, undefined_function_message);
}

TEST_F(Machine, JalToItselfEndsTheRunAfterOneInstruction) {
    mem[0] = 0xE000FFFF;
    EXPECT_EQ(run_until_stop(10), 1u);
    EXPECT_EQ(dpc, 0);
    EXPECT_EQ(reg[0], 1u);  // r0 is an ordinary register: the link lands there
    EXPECT_EQ(op_count[JAL], 1);
    reset_machine();
    mem[0] = 0x8000FFFF;  // BE r0, r0, -1
    EXPECT_EQ(run_until_stop(10), 1u);
    EXPECT_EQ(dpc, 0);
    for (uint32_t r : reg) EXPECT_EQ(r, 0u);
}

TEST_F(Machine, FieldsIgnoreTheBitsOutsideTheirFormat) {
    // CALC bits 9..8 and JAL's rs field change nothing.
    reg[1] = 5, reg[2] = 7;
    step(encode_calc(ADD, 3, 1, 2) | 0x300);
    EXPECT_EQ(reg[3], 12u);
    EXPECT_EQ(step(encode_word(JAL, 63, 4, 3), 10), 4);
    EXPECT_EQ(reg[4], 11u);
    // An undefined function code only raises its message.
    EXPECT_EQ(step(encode::undefined_function), 1);
    EXPECT_STREQ(status, undefined_function_message);
    EXPECT_EQ(reg[3], 12u);
}

struct alu_case {
    const char* name;
    uint32_t word;
    uint32_t rs_value, rt_value;
    uint32_t expected;  // in r3
};

TEST_F(Machine, IntegerOperations) {
    const alu_case cases[] = {
        {"ADDI 0x7FFF", encode::addi(3, 1, 0x7FFF), 1, 0, 0x8000},
        {"ADDI 0x8000 subtracts", encode::addi(3, 1, -0x8000), 0x10000, 0, 0x8000},
        {"ADD wraps", encode_calc(ADD, 3, 1, 2), 0x7FFFFFFF, 1, 0x80000000},
        {"SUB", encode_calc(SUB, 3, 1, 2), 1, 2, 0xFFFFFFFF},
        {"SLL 31", encode::sll(3, 1, 31), 1, 0, 0x80000000},
        {"SLL code 9, low bits 3: by 7", encode_calc(9, 3, 1, 0, 3), 1, 0, 0x80},
        {"SLL 0 copies", encode::sll(3, 1, 0), 0xDEADBEEF, 0, 0xDEADBEEF},
        {"SRR 31 negative", encode::srr(3, 1, 31), 0x80000000, 0, 0xFFFFFFFF},
        {"SRR 31 positive", encode::srr(3, 1, 31), 0x7FFFFFFF, 0, 0},
        {"SRR 4 keeps the sign", encode::srr(3, 1, 4), 0xF0000000, 0, 0xFF000000},
        {"AND", encode_calc(AND, 3, 1, 2), 0xFF00FF00, 0x0FF00FF0, 0x0F000F00},
        {"OR", encode_calc(OR, 3, 1, 2), 0xFF00FF00, 0x0FF00FF0, 0xFFF0FFF0},
        {"XOR", encode_calc(XOR, 3, 1, 2), 0xFF00FF00, 0x0FF00FF0, 0xF0F0F0F0},
        {"XNOR", encode_calc(XNOR, 3, 1, 2), 0xFF00FF00, 0x0FF00FF0, 0x0F0F0F0F},
    };
    for (const alu_case& c : cases) {
        reset_machine();
        reg[1] = c.rs_value, reg[2] = c.rt_value;
        EXPECT_EQ(step(c.word), 1) << c.name;
        EXPECT_EQ(reg[3], c.expected) << c.name;
    }
    // A destination may be a source: the source is read first.
    reg[1] = 40;
    step(encode_calc(ADD, 1, 1, 1));
    EXPECT_EQ(reg[1], 80u);
}

TEST_F(Machine, LoadAndStoreWrapTheirAddress) {
    mem[address_mask] = 0x11111111;
    step(encode::load(3, -1, 0), 5);
    EXPECT_EQ(reg[3], 0x11111111u);
    reg[1] = address_mask;
    step(encode::load(4, 1, 1), 5);
    EXPECT_EQ(reg[4], mem[0]);
    reg[2] = 0xCAFEF00D;
    reg[1] = 0x12345;
    step(encode::store(2, 0x100, 1), 5);
    EXPECT_EQ(mem[(0x12345 + 0x100) & address_mask], 0xCAFEF00Du);
    step(encode::load(6, 0x100, 1), 5);
    EXPECT_EQ(reg[6], 0xCAFEF00Du);
}

TEST_F(Machine, StoreOverALaterInstructionChangesWhatRuns) {
    reg[1] = encode::addi(5, 0, 42);
    mem[0] = encode::store(1, 2, 0);  // word 2 := ADDI r5, r0, 42
    mem[1] = encode::no_op;
    mem[2] = encode::addi(5, 0, 1);
    mem[3] = encode::end_of_run;
    run_until_stop(10);
    EXPECT_EQ(reg[5], 42u);
}

struct branch_case {
    const char* name;
    uint32_t word;  // with imm 5
    uint32_t rs_value, rt_value;
    bool taken;
};

TEST_F(Machine, ConditionalBranches) {
    auto reg_branch = [](unsigned op) { return encode_word(op, 1, 2, 5); };
    auto const_branch = [](unsigned op, int32_t c) {
        return encode_word(op, 1, static_cast<unsigned>(c) & 63, 5);
    };
    const branch_case cases[] = {
        {"BEI -32", const_branch(BEI, -32), static_cast<uint32_t>(-32), 0, true},
        {"BEI 31", const_branch(BEI, 31), 31, 0, true},
        {"BEI differs", const_branch(BEI, 3), 4, 0, false},
        {"BNEI", const_branch(BNEI, 3), 4, 0, true},
        {"BLI -1 < 0", const_branch(BLI, 0), 0xFFFFFFFF, 0, true},
        {"BLI equal", const_branch(BLI, 0), 0, 0, false},
        {"BGEI equal", const_branch(BGEI, -5), static_cast<uint32_t>(-5), 0, true},
        {"BE", reg_branch(BE), 7, 7, true},
        {"BNE", reg_branch(BNE), 7, 7, false},
        {"BL signed", reg_branch(BL), 0x80000000, 1, true},
        {"BGE signed", reg_branch(BGE), 0x80000000, 1, false},
        // Float order of FBL: by magnitude for non-negative words, reversed
        // and inclusive for negative ones, every negative word below zero.
        {"FBL 0.5 < 1.0", reg_branch(FBL), 0x3F800000, 0x40000000, true},
        {"FBL -0.5 vs itself", reg_branch(FBL), 0xBF800000, 0xBF800000, true},
        {"FBLE -0.5 vs itself", reg_branch(FBLE), 0xBF800000, 0xBF800000, false},
        {"FBL 0.5 vs itself", reg_branch(FBL), 0x3F800000, 0x3F800000, false},
        {"FBLE 0.5 vs itself", reg_branch(FBLE), 0x3F800000, 0x3F800000, true},
        {"FBL -0 vs +0", reg_branch(FBL), 0x80000000, 0x00000000, true},
        {"FBL +0 vs -0", reg_branch(FBL), 0x00000000, 0x80000000, false},
        {"FBL -2 vs -1", reg_branch(FBL), 0xC0800000, 0xC0000000, true},
        {"FBL -1 vs -2", reg_branch(FBL), 0xC0000000, 0xC0800000, false},
    };
    for (const branch_case& c : cases) {
        reset_machine();
        reg[1] = c.rs_value, reg[2] = c.rt_value;
        EXPECT_EQ(step(c.word, 20), c.taken ? 6 : 1) << c.name;
        EXPECT_EQ(pc, c.taken ? 26 : 21) << c.name;
    }
}

TEST_F(Machine, FblAndFbleAreComplements) {
    const uint32_t words[] = {0,          0x80000000, 0x3F800000, 0x40000000, 0xBF800000,
                              0xC0000000, 0x7FFFFFFF, 0xFFFFFFFF, 1,          0x80000001};
    for (uint32_t a : words)
        for (uint32_t b : words) {
            reset_machine();
            reg[1] = a, reg[2] = b;
            bool fbl_taken = step(encode_word(FBL, 1, 2, 5)) != 1;
            bool fble_taken = step(encode_word(FBLE, 1, 2, 5)) != 1;
            EXPECT_NE(fbl_taken, fble_taken) << std::hex << a << " " << b;
        }
}

TEST_F(Machine, BranchDisplacementsZeroAndMinusOne) {
    EXPECT_EQ(step(encode_word(BE, 0, 0, 0)), 1);   // taken, but next is pc + 1
    EXPECT_EQ(step(encode_word(BE, 0, 0, -1)), 0);  // taken to itself: the run ends
}

TEST_F(Machine, JalLinksAndJrReturns) {
    EXPECT_EQ(step(encode_word(JAL, 0, 63, 20), 100), 21);
    EXPECT_EQ(reg[63], 101u);
    EXPECT_EQ(pc, 121);
    step(encode_word(JR, 63, 0, 0), 121);
    EXPECT_EQ(pc, 101);
    reg[7] = 300;
    EXPECT_EQ(step(encode_word(JR, 7, 9, 5), 305), 0);  // target is its own address: the end
}

}  // namespace
