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
