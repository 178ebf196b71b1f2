// Each pseudo-instruction's expansion, word for word, and what it does when
// the real simulator runs it.
#include "assemble/pseudo_instructions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "assemble/assembler.h"
#include "isa/instruction_words.h"
#include "testing/run_program.h"

namespace {

std::vector<uint32_t> words_of(const std::string& source) {
    const assembly a = assemble(source);
    for (const auto& e : a.errors) ADD_FAILURE() << source << ": line " << e.line << ": " << e.message;
    return a.words;
}

// The expansions that the manual documents, each assembled at word 2 after
// two words, next to the instructions written out.
TEST(PseudoInstructions, ExpandToTheirDocumentedInstructions) {
    const struct {
        const char* pseudo;
        const char* expansion;
    } cases[] = {
        {"NOP", "ADDI r0, r0, 0"},
        {"MOV r5, r6", "ADDI r5, r6, 0"},
        {"NOT r5, r6", "XNOR r5, r6, r0"},
        {"NEG r5, r6", "SUB r5, r0, r6"},
        {"B there", "BE r0, r0, there"},
        {"B 0", "BE r0, r0, 0"},
        {"CALL there", "JAL r63, there"},
        {"RET", "JR r63, 0"},
        {"BGT r1, r2, there", "BL r2, r1, there"},
        {"BLE r1, r2, there", "BGE r2, r1, there"},
        {"BGTI r1, 30, there", "BGEI r1, 31, there"},
        {"BLEI r1, -33, there", "BLI r1, -32, there"},
        {"BGTI r1, there - 6, there", "BGEI r1, 0, there"},
        {"FBGT r1, r2, there", "FBL r2, r1, there"},
        {"FBGE r1, r2, there", "FBLE r1, r2, there"},
        {"PUSH r5", "ADDI r62, r62, -1\nSTORE r5, 0(r62)"},
        {"PUSH lr, fp, s0", "ADDI r62, r62, -3\nSTORE r63, 2(r62)\nSTORE r61, 1(r62)\nSTORE r32, 0(r62)"},
        {"POP lr, fp, s0", "LOAD r63, 2(r62)\nLOAD r61, 1(r62)\nLOAD r32, 0(r62)\nADDI r62, r62, 3"},
        {"ENTER", "ADDI r62, r62, -2\nSTORE r63, 1(r62)\nSTORE r61, 0(r62)\nADDI r61, r62, 0"},
        {"LEAVE", "LOAD r63, 1(r61)\nADDI r62, r61, 2\nLOAD r61, 0(r61)"},
        {"HALT", "BE r0, r0, 2"},
        {"BREAK", ".word 0x10000014"},
        {"LI r7, -5", "ADDI r7, r0, -5"},
        {"LI r7, 0x40000000", "ADDI r7, r0, 1\nSLL r7, r7, 30"},
        {"LI r7, 40000", "ADDI r7, r0, 625\nSLL r7, r7, 6"},
        {"LI r7, 40001", "ADDI r7, r0, 32767\nADDI r7, r7, 7234"},
        {"LI r7, 0x12345678", "ADDI r7, r0, 0x1234\nSLL r7, r7, 16\nADDI r7, r7, 0x5678"},
        {"LI r7, 0x1234ABCD", "ADDI r7, r0, 0x1235\nSLL r7, r7, 16\nADDI r7, r7, -0x5433"},
        {"LI r7, there", "ADDI r7, r0, 0\nSLL r7, r7, 16\nADDI r7, r7, 5"},
        {"FLI r7, 1.5", "ADDI r7, r0, 0x101\nSLL r7, r7, 22"},
        {"nop", "ADDI r0, r0, 0"},
        {"li R7, 'A'", "ADDI r7, r0, 65"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pseudo);
        const std::string before = "GET r1\nGET r2\n";
        const std::vector<uint32_t> pseudo = words_of(before + c.pseudo + "\nthere = 5\n");
        const std::vector<uint32_t> written = words_of(before + c.expansion + "\nthere = 5\n");
        EXPECT_EQ(pseudo, written);
        EXPECT_GT(pseudo.size(), 2u);
    }
    EXPECT_EQ(words_of("BREAK"), std::vector<uint32_t>{encode::undefined_function});
    EXPECT_EQ(words_of("HALT"), std::vector<uint32_t>{0x8000FFFF});
}

// The shortest sequence for a value known where LI stands; three words for
// one that depends on a label further on, whatever its value.
TEST(PseudoInstructions, LoadImmediateLengths) {
    const struct {
        uint32_t value;
        size_t words;
    } cases[] = {
        {0, 1},          {1, 1},          {32767, 1},      {0xFFFF8000, 1},
        {0xFFFFFFFF, 1}, {32768, 2},      {0x10000, 2},    {0x80000000, 2},
        {0xFFFF0000, 2}, {0x3F800000, 2}, {65534, 2},      {0xFFFF0000 - 1, 3},
        {65535, 3},      {0xFFFF7FFF, 2}, {0x7FFFFFFF, 3}, {0x7FFF8000, 3},
        {0x7FFF7FFF, 3}, {0x12345678, 3}, {0x80008000, 3}, {0xDEADBEEF, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load_immediate(9, c.value).size(), c.words) << std::hex << c.value;
        EXPECT_EQ(load_immediate_fixed(9, c.value).size(), 3u) << std::hex << c.value;
    }
}

// Registers and pc at the first stop of a program run by simulate, the
// console answered 'a'.
struct stop {
    uint32_t pc = 0;
    uint32_t registers[64] = {};
};

// Register r in the first register dump of the console's output, a cell
// "r5 : 0000ABCD".
std::optional<uint32_t> dumped(const std::string& out, unsigned r) {
    char name[8];
    std::snprintf(name, sizeof name, "r%-2u: ", r);
    const size_t at = out.find(name);
    if (at == std::string::npos) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(out.substr(at + 5, 8), nullptr, 16));
}

stop first_stop(const std::string& source) {
    temp_dir dir;
    const assembly a = assemble(source);
    for (const auto& e : a.errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
    dir.write("prog.bin", image_bytes(a));
    const program_result r =
        run_program(program_path("simulate"), {"prog.bin", "/dev/null", "out.bin"}, "a\n", dir.path());
    EXPECT_EQ(r.status, 0);
    stop s;
    EXPECT_EQ(r.out.rfind("pc : ", 0), 0u) << r.out;
    s.pc = static_cast<uint32_t>(std::stoul(r.out.substr(5)));
    for (unsigned i = 0; i < 64; ++i) {
        auto value = dumped(r.out, i);
        EXPECT_TRUE(value) << "r" << i << " in " << r.out;
        s.registers[i] = value.value_or(0);
    }
    return s;
}

TEST(PseudoInstructions, LoadImmediateRunsOnTheSimulator) {
    const uint32_t values[] = {0,          1,          0xFFFFFFFF, 32767,      0xFFFF8000,
                               32768,      0x10000,    0x80000000, 0xFFFF0000, 0x3F800000,
                               65534,      65535,      0xFFFEFFFF, 0x7FFFFFFF, 0x7FFF8000,
                               0x7FFF7FFF, 0x12345678, 0x80008000, 0xDEADBEEF, 0x00018000};
    std::string source;
    for (size_t i = 0; i < std::size(values); ++i)
        source += "LI r" + std::to_string(i + 1) + ", " + std::to_string(values[i]) + "\n";
    // The same values through labels further on: the fixed form.
    for (size_t i = 0; i < std::size(values); ++i)
        source += "LI r" + std::to_string(i + 30) + ", value" + std::to_string(i) + "\n";
    source += "LI r60, end\nFLI r61, -0.75\nFLI r62, 3.14159265\nend: BREAK\n";
    for (size_t i = 0; i < std::size(values); ++i)
        source += "value" + std::to_string(i) + " = " + std::to_string(values[i]) + "\n";
    const assembly a = assemble(source);
    ASSERT_TRUE(a.errors.empty());
    const stop s = first_stop(source);
    for (size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(s.registers[i + 1], values[i]) << std::hex << values[i];
        EXPECT_EQ(s.registers[i + 30], values[i]) << std::hex << values[i];
    }
    EXPECT_EQ(s.registers[60], a.words.size() - 1);
    EXPECT_EQ(s.registers[61], 0xBFC00000u);
    EXPECT_EQ(s.registers[62], 0x40C90FDAu);
    EXPECT_EQ(s.registers[0], 0u);
}

TEST(PseudoInstructions, RunOnTheSimulator) {
    const struct {
        const char* name;
        const char* program;  // stops at a BREAK
        std::vector<std::pair<unsigned, uint32_t>> registers;
        uint32_t pc;
    } cases[] = {
        {"NOP and BREAK change no register", "NOP\nNOP\nBREAK\n", {{0, 0}, {1, 0}, {63, 0}}, 3},
        {"MOV", "LI r1, 0x12345678\nMOV r2, r1\nMOV r1, r1\nBREAK\n", {{1, 0x12345678}, {2, 0x12345678}}, 6},
        {"NOT",
         "LI r1, 0x0F0F00FF\nNOT r2, r1\nNOT r3, r0\nNOT r1, r1\nBREAK\n",
         {{1, 0xF0F0FF00}, {2, 0xF0F0FF00}, {3, 0xFFFFFFFF}},
         7},
        {"NEG",
         "LI r1, 5\nNEG r2, r1\nLI r3, 0x80000000\nNEG r3, r3\nNEG r4, r0\nBREAK\n",
         {{2, 0xFFFFFFFB}, {3, 0x80000000}, {4, 0}},
         7},
        {"B jumps and links nothing",
         "B over\nLI r1, 1\nover: LI r2, 2\nBREAK\n",
         {{1, 0}, {2, 2}, {0, 0}},
         4},
        {"B with r0 set is still taken", "LI r0, 9\nB over\nLI r1, 1\nover: BREAK\n", {{0, 9}, {1, 0}}, 4},
        {"CALL and RET through r63",
         "CALL f\nLI r2, 2\nBREAK\nf: LI r1, 1\nRET\n",
         {{1, 1}, {2, 2}, {63, 1}},
         3},
        // Each of the swapped branches, taken or not, on values either side
        // (-1 below 0; FBL's order puts -0.5 below 0.5).
        {"BGT, BLE, BGTI, BLEI",
         "LI a1, -1\nBGT a1, r0, 1f\nADDI t0, t0, 1\n1: BGT r0, a1, 1f\nADDI t0, t0, 2\n"
         "1: BLE a1, a1, 1f\nADDI t0, t0, 4\n1: BLE r0, a1, 1f\nADDI t0, t0, 8\n"
         "1: BGTI a1, -1, 1f\nADDI t1, t1, 1\n1: BGTI a1, -2, 1f\nADDI t1, t1, 2\n"
         "1: BLEI a1, -2, 1f\nADDI t1, t1, 4\n1: BLEI a1, -1, 1f\nADDI t1, t1, 8\n1: BREAK\n",
         {{9, 1 + 8}, {10, 1 + 4}},
         18},
        {"FBGT, FBGE",
         "FLI a1, 0.5\nFLI a2, -0.5\nFBGT a1, a2, 1f\nADDI t0, t0, 1\n1: FBGT a2, a1, 1f\nADDI t0, t0, 2\n"
         "1: FBGE a1, a1, 1f\nADDI t0, t0, 4\n1: FBGE a2, a1, 1f\nADDI t0, t0, 8\n1: BREAK\n",
         {{9, 2 + 8}},
         13},
        {"PUSH and POP restore a list, and sp",
         "LI sp, 100\nLI a1, 1\nLI a2, 2\nLI a3, 3\nPUSH a1, a2, a3\nLOAD t0, 2(sp)\nLOAD t1, 0(sp)\n"
         "MOV t2, sp\nMOV a1, r0\nMOV a2, r0\nMOV a3, r0\nPOP a1, a2, a3\nBREAK\n",
         {{1, 1}, {2, 2}, {3, 3}, {9, 1}, {10, 3}, {11, 97}, {62, 100}},
         19},
        {"ENTER and LEAVE keep the frame record",
         "LI sp, 100\nLI fp, 7\nCALL f\nBREAK\nf: ENTER\nMOV t0, fp\nLOAD t1, 1(fp)\nLOAD t2, 0(fp)\n"
         "LEAVE\nRET\n",
         {{9, 98}, {10, 3}, {11, 7}, {61, 7}, {62, 100}},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const stop s = first_stop(c.program);
        EXPECT_EQ(s.pc, c.pc);
        for (auto [r, value] : c.registers) EXPECT_EQ(s.registers[r], value) << "r" << r;
    }
}

// HALT ends the run on itself, writing no register: stepped into from a
// BREAK, its stop shows every register still 0 and the statistics follow.
TEST(PseudoInstructions, HaltEndsTheRunWritingNoRegister) {
    temp_dir dir;
    dir.write("prog.bin", image_bytes(assemble("BREAK\nHALT\n")));
    const program_result r =
        run_program(program_path("simulate"), {"prog.bin", "/dev/null", "out.bin"}, "c b\n", dir.path());
    EXPECT_EQ(r.status, 0);
    const size_t second_stop = r.out.find("pc : 1, inst : 0x8000FFFF\n");
    ASSERT_NE(second_stop, std::string::npos) << r.out;
    const std::string dump = r.out.substr(second_stop);
    for (unsigned i = 0; i < 64; ++i) EXPECT_EQ(dumped(dump, i), 0u) << "r" << i;
    EXPECT_NE(r.out.find("TOTAL :                      2"), std::string::npos) << r.out;
}

}  // namespace
