// Every kind of error names its line; all errors of a source are reported.
#include <gtest/gtest.h>

#include "assemble/assembler.h"

namespace {

struct error_case {
    const char* source;
    int line;
    const char* message;
};

const error_case cases[] = {
    {"GET r1\nFOO r1\n", 2, "unknown mnemonic 'FOO'"},
    {"CALC r1, r2, r3\n", 1, "unknown mnemonic 'CALC'"},
    {"SLL3 r1, r2, 1\n", 1, "unknown mnemonic 'SLL3'"},
    {".byte 1\n", 1, "unknown directive '.byte'"},
    {"ADD r1, r2\n", 1, "ADD takes 3 operands (rd, rs, rt), got 2"},
    {"GET\n", 1, "GET takes 1 operand (rd), got 0"},
    {"LOAD r1, 0(r2), r3\n", 1, "LOAD takes 2 operands (rt, imm(rs)), got 3"},
    {".word 1, 2\n", 1, ".word takes 1 operand, got 2"},
    {"ADD r1, , r2\n", 1, "empty operand"},
    {"ADDI r64, r0, 1\n", 1, "register r64 out of range (r0 to r63)"},
    {"ADD r1, x, r2\n", 1, "expected a register (r0 to r63), got 'x'"},
    {"LOAD r1, 0(r99)\n", 1, "register r99 out of range (r0 to r63)"},
    {"LOAD r1, r2\n", 1, "expected imm(rs), got 'r2'"},
    {"ADDI r1, r0, 32768\n", 1, "immediate 32768 out of range (-32768 to 32767)"},
    {"ADDI r1, r0, -32769\n", 1, "immediate -32769 out of range (-32768 to 32767)"},
    {"ADDI r1, r0, 12z\n", 1, "malformed number '12z'"},
    {"ADDI r1, r0, r2\n", 1, "expected a number, got register r2"},
    {"STORE r1, 99999999999999999999999(r0)\n", 1,
     "immediate 4611686018427387904 out of range (-32768 to 32767)"},
    {"BEI r1, 32, 0\n", 1, "constant 32 out of range (-32 to 31)"},
    {"BEI r1, -33, 0\n", 1, "constant -33 out of range (-32 to 31)"},
    {"SLL r1, r2, 32\n", 1, "shift amount 32 out of range (0 to 31)"},
    {"SRR r1, r2, -1\n", 1, "shift amount -1 out of range (0 to 31)"},
    {".word 4294967296\n", 1, ".word value 4294967296 out of range (-2147483648 to 4294967295)"},
    {".space -1\n", 1, ".space count -1 out of range (0 to 1048512)"},
    {"BE r1, r2, 32769\n", 1, "displacement 32768 to 32769 does not fit 16 bits (-32768 to 32767)"},
    {".space 40000\nfar: JAL r0, 0\n", 2, "displacement -40001 to 0 does not fit 16 bits (-32768 to 32767)"},
    {"JAL r0, far\n.space 40000\nfar: GET r1\n", 1,
     "displacement 40000 to far does not fit 16 bits (-32768 to 32767)"},
    {".space 40000\nfar: ADDI r1, r0, far\n", 2, "immediate 40000 out of range (-32768 to 32767)"},
    {"JAL r0, nowhere\n", 1, "undefined label 'nowhere'"},
    {"here: GET r1\n\nhere: GET r2\n", 3, "duplicate label 'here' (first defined on line 1)"},
    {"r5: GET r1\n", 1, "label 'r5' is a register name"},
    {".float 1e39\n", 1, "float 1e39 out of range"},
    {".float one\n", 1, "malformed float 'one'"},
    {".prefix abc\n", 1, "expected a double-quoted string, got abc"},
    {".prefix \"abc\n", 1, "unterminated string"},
    {".prefix \"a\"\n.prefix \"b\"\n", 2, "second .prefix (the first is on line 1)"},
    {".space 1048512\nGET r1\n", 2, "program exceeds the memory: more than 1048512 words besides the prefix"},
};

TEST(AssemblyErrors, EachKindNamesItsLine) {
    for (const auto& c : cases) {
        assembly a = assemble(c.source);
        ASSERT_EQ(a.errors.size(), 1u) << c.source;
        EXPECT_EQ(a.errors[0].line, c.line) << c.source;
        EXPECT_EQ(a.errors[0].message, c.message) << c.source;
        EXPECT_TRUE(a.words.empty()) << c.source;
    }
}

TEST(AssemblyErrors, PrefixLongerThan255BytesIsAnError) {
    EXPECT_TRUE(assemble(".prefix \"" + std::string(255, 'x') + "\"\n").errors.empty());
    assembly a = assemble(".prefix \"" + std::string(256, 'x') + "\"\n");
    ASSERT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(a.errors[0].message, "prefix of 256 bytes is longer than 255");
}

TEST(AssemblyErrors, AllErrorsAreReportedInLineOrder) {
    assembly a = assemble("JAL r0, later\nFOO\nADD r1, r2, r99\nADDI r1, r0, 1\n");
    ASSERT_EQ(a.errors.size(), 3u);
    EXPECT_EQ(a.errors[0].line, 1);
    EXPECT_EQ(a.errors[1].line, 2);
    EXPECT_EQ(a.errors[2].line, 3);
}

}  // namespace
