// Every kind of error names its line and column; all errors of a source are
// reported, each once, and shown as a C compiler shows them.
#include <gtest/gtest.h>

#include "assemble/assembler.h"

namespace {

struct error_case {
    const char* source;
    int line;
    int column;
    const char* message;
};

const error_case cases[] = {
    {"GET r1\nFOO r1\n", 2, 1, "unknown mnemonic 'FOO'"},
    {"CALC r1, r2, r3\n", 1, 1, "unknown mnemonic 'CALC'"},
    {"SLL3 r1, r2, 1\n", 1, 1, "unknown mnemonic 'SLL3'"},
    {".byte 1\n", 1, 1, "unknown directive '.byte'"},
    {"ADD r1, r2\n", 1, 1, "ADD takes 3 operands (rd, rs, rt), got 2"},
    {"GET\n", 1, 1, "GET takes 1 operand (rd), got 0"},
    {"  LOAD r1, 0(r2), r3\n", 1, 3, "LOAD takes 2 operands (rt, imm(rs)), got 3"},
    {".word\n", 1, 1, ".word takes at least 1 operand, got 0"},
    {"ADD r1, , r2\n", 1, 9, "empty operand"},
    {"ADDI r64, r0, 1\n", 1, 6, "register r64 out of range (r0 to r63)"},
    {"ADD r1, x, r2\n", 1, 9, "expected a register (r0 to r63), got 'x'"},
    {"LOAD r1, 0(r99)\n", 1, 12, "register r99 out of range (r0 to r63)"},
    {"LOAD r1, r2\n", 1, 10, "expected imm(rs), got 'r2'"},
    {"ADDI r1, r0, 32768\n", 1, 14, "immediate 32768 out of range (-32768 to 32767)"},
    {"ADDI r1, r0, -32769\n", 1, 14, "immediate -32769 out of range (-32768 to 32767)"},
    {"ADDI r1, r0, 12z\n", 1, 14, "malformed number '12z'"},
    {"ADDI r1, r0, r2\n", 1, 14, "expected a number, got register r2"},
    {"STORE r1, 99999999999999999999999(r0)\n", 1, 11, "number 99999999999999999999999 does not fit 64 bits"},
    {"BEI r1, 32, 0\n", 1, 9, "constant 32 out of range (-32 to 31)"},
    {"BEI r1, -33, 0\n", 1, 9, "constant -33 out of range (-32 to 31)"},
    {"SLL r1, r2, 32\n", 1, 13, "shift amount 32 out of range (0 to 31)"},
    {"SRR r1, r2, -1\n", 1, 13, "shift amount -1 out of range (0 to 31)"},
    {".word 4294967296\n", 1, 7, ".word value 4294967296 out of range (-2147483648 to 4294967295)"},
    {".word 1, 2, -2147483649\n", 1, 13, ".word value -2147483649 out of range (-2147483648 to 4294967295)"},
    {".space -1\n", 1, 8, ".space count -1 out of range (0 to 1048512)"},
    {".space 2, 1 << 32\n", 1, 11, ".space value 4294967296 out of range (-2147483648 to 4294967295)"},
    {"BE r1, r2, 32769\n", 1, 12, "displacement 32768 to 32769 does not fit 16 bits (-32768 to 32767)"},
    {".space 40000\nfar: JAL r0, 0\n", 2, 14,
     "displacement -40001 to 0 does not fit 16 bits (-32768 to 32767)"},
    {"JAL r0, far\n.space 40000\nfar: GET r1\n", 1, 9,
     "displacement 40000 to far does not fit 16 bits (-32768 to 32767)"},
    {".space 40000\nfar: ADDI r1, r0, far\n", 2, 19, "immediate 40000 out of range (-32768 to 32767)"},
    {"JAL r0, nowhere\n", 1, 9, "undefined name 'nowhere'"},
    {"here: GET r1\n\nhere: GET r2\n", 3, 1, "duplicate label 'here' (first defined on line 1)"},
    {"N = 1\n.equ N, 2\n", 2, 6, "duplicate constant 'N' (first defined on line 1)"},
    {"r5: GET r1\n", 1, 1, "label 'r5' is a register name"},
    {".equ R7, 7\n", 1, 6, "constant 'R7' is a register name"},
    {"sp: GET r1\n", 1, 1, "label 'sp' is a register name"},
    {"PUSH\n", 1, 1, "PUSH takes at least 1 register, got 0"},
    {"POP r1, x\n", 1, 9, "expected a register (r0 to r63), got 'x'"},
    {"BGTI r1, 31, 0\n", 1, 10, "constant 31 out of range (-33 to 30)"},
    {"T22 = 1\n", 1, 1, "constant 'T22' is a register name"},
    {"ADD a9, a1, t22\n", 1, 5, "expected a register (r0 to r63), got 'a9'"},
    {".float 1e39\n", 1, 8, "float 1e39 out of range"},
    {".float 3.4028236e38\n", 1, 8, "float 3.4028236e38 out of range"},
    {".float 1.0, one\n", 1, 13, "malformed float 'one'"},
    {".prefix abc\n", 1, 9, "expected a double-quoted string, got abc"},
    {".prefix \"abc\n", 1, 9, "unterminated string"},
    {".prefix \"a\"\n.prefix \"b\"\n", 2, 1, "second .prefix (the first is on line 1)"},
    {".prefix \"\\q\"\n", 1, 10, "unknown escape \\q"},
    // Messages that say what a slip is, where another reading misled.
    {".ascii \"ab\\400\"\n", 1, 11, "escape \\400 above \\377"},
    {".asciz \"\\x\"\n", 1, 9, "escape \\x without a hex digit"},
    {".equ 5x, 3\n", 1, 6,
     "constant '5x' is not a name (names are letters, digits and '_', not starting with a digit)"},
    {"NOP // no comment\n", 1, 5, "comments start with ';' or '#', not '//'"},
    {"ADD r1, r2, r3 /* sum */\n", 1, 16, "comments start with ';' or '#', not '/*'"},
    {"  GET r1 @ read\n", 1, 10, "comments start with ';' or '#', not '@'"},
    {"ADDI r1, r0, #5\n", 1, 14, "'#' starts a comment: a value is written without it"},
    {".ascii \"ok\", 'x'\n", 1, 14, "expected a double-quoted string, got 'x'"},
    {".space 1048512\nGET r1\n", 2, 1,
     "program exceeds the memory: more than 1048512 words besides the prefix"},
    // Expressions: each error at the name or operator at fault.
    {"ADDI r1, r0, 1 / (2 - 2)\n", 1, 16, "division by zero"},
    {"ADDI r1, r0, 7 % 0\n", 1, 16, "division by zero"},
    {".word 1 << 64\n", 1, 9, "shift by 64 out of range (0 to 63)"},
    {".word 0x4000000000000000 * 2\n", 1, 26, "value overflows 64 bits"},
    {".word -(-9223372036854775807 - 1)\n", 1, 7, "value overflows 64 bits"},
    {"ADDI r1, r0, (1 + 2\n", 1, 14, "missing ')'"},
    {"ADDI r1, r0, 1 + 2)\n", 1, 19, "unbalanced ')'"},
    {"ADDI r1, r0, 1 +\n", 1, 17, "expected a value"},
    {"ADDI r1, r0, 1 $ 2\n", 1, 16, "unexpected '$'"},
    {"ADDI r1, r0, 'ab'\n", 1, 14, "malformed character literal"},
    {"ADDI r1, r0, 2 * 3 + x\n", 1, 22, "undefined name 'x'"},
    {".equ A, B + 1\n.equ B, 2 * A\n", 2, 13, "circular definition of 'A'"},
    {"SELF = SELF\n", 1, 8, "circular definition of 'SELF'"},
    {"X = 1 +\n", 1, 8, "expected a value"},
    {"X =\n", 1, 3, "expected a value after '='"},
    {"  .space N\nN = 4\n", 1, 10,
     ".space count must be known where it stands, from names defined before it"},
    {".org 5\nGET r1\n.org 3\n", 3, 6, ".org address 3 lies behind the current address 6"},
    {".align 0\n", 1, 8, ".align 0 out of range (1 to 1048576)"},
    {"LI r1, 0x100000000\n", 1, 8, "LI value 4294967296 out of range (-2147483648 to 4294967295)"},
    {"LI r1, far\n.space 2\nfar = 1 << 33\n", 1, 8,
     "LI value 8589934592 out of range (-2147483648 to 4294967295)"},
    {"FLI r1, 1e40\n", 1, 9, "float 1e40 out of range"},
    {"MOV r1\n", 1, 1, "MOV takes 2 operands (rd, rs), got 1"},
    {"HALT r1\n", 1, 1, "HALT takes 0 operands, got 1"},
    {"B r1, 3\n", 1, 1, "B takes 1 operand (target), got 2"},
    {"CALL nowhere\n", 1, 6, "undefined name 'nowhere'"},
};

TEST(AssemblyErrors, EachKindNamesItsLineAndColumn) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        assembly a = assemble(c.source);
        ASSERT_EQ(a.errors.size(), 1u);
        EXPECT_EQ(a.errors[0].line, c.line);
        EXPECT_EQ(a.errors[0].column, c.column);
        EXPECT_EQ(a.errors[0].message, c.message);
        EXPECT_TRUE(a.words.empty());
    }
}

// 255 bytes and a zero make a command of its own; 256 fill the block, and the
// console's arguments continue them.
TEST(AssemblyErrors, PrefixLongerThanTheBlockIsAnError) {
    for (size_t length : {255, 256}) {
        const assembly a = assemble(".prefix \"" + std::string(length, 'x') + "\"\n");
        EXPECT_TRUE(a.errors.empty());
        EXPECT_EQ(image_bytes(a), std::string(length, 'x') + std::string(256 - length, '\0'));
    }
    assembly a = assemble(".prefix \"" + std::string(257, 'x') + "\"\n");
    ASSERT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(a.errors[0].message, "prefix of 257 bytes is longer than the block's 256");
}

TEST(AssemblyErrors, AllErrorsAreReportedInLineOrder) {
    assembly a = assemble("JAL r0, later\nFOO\nADD r1, r2, r99\nADDI r1, r0, 1\n");
    ASSERT_EQ(a.errors.size(), 3u);
    EXPECT_EQ(a.errors[0].line, 1);
    EXPECT_EQ(a.errors[1].line, 2);
    EXPECT_EQ(a.errors[2].line, 3);
}

// Every use of an undefined name is an error at its own line; a constant
// whose definition is wrong is reported there alone, not at its uses.
TEST(AssemblyErrors, EachUseOnceAndNoErrorsFollowingFromAnother) {
    assembly a = assemble(
        "BAD = 1 / 0\n"
        "      ADDI r1, r0, BAD\n"
        "      ADDI r2, r0, missing\n"
        "      ADDI r3, r0, missing + BAD\n"
        "      LI r4, BAD\n");
    ASSERT_EQ(a.errors.size(), 3u);
    EXPECT_EQ(a.errors[0].line, 1);
    EXPECT_EQ(a.errors[0].message, "division by zero");
    EXPECT_EQ(a.errors[1].line, 3);
    EXPECT_EQ(a.errors[1].message, "undefined name 'missing'");
    EXPECT_EQ(a.errors[2].line, 4);
    EXPECT_EQ(a.errors[2].column, 20);
}

// A line that cannot be read defines its labels, and an instruction that
// cannot be read still takes its word: no error follows from either.
TEST(AssemblyErrors, NoErrorsFollowFromAWrongLine) {
    const assembly a = assemble(
        "first: ADD r1, , r2\nsecond: FOO r1\nthird: MOV r1\n"
        ".space third - first - 2\n"  // -2 without the words
        "B first\nB second\nB third\n");
    ASSERT_EQ(a.errors.size(), 3u);
    EXPECT_EQ(a.errors[2].line, 3);
}

// A program too long for the memory gives one error, however long it is;
// without the prefix block the whole memory is the program's.
TEST(AssemblyErrors, TooLongOnceAndTheWholeMemoryWithoutPrefix) {
    std::string source = ".space 1048500\n";
    for (int i = 0; i < 100; ++i) source += "GET r1\n";
    assembly with_prefix = assemble(source);
    ASSERT_EQ(with_prefix.errors.size(), 1u);
    EXPECT_EQ(with_prefix.errors[0].line, 14);
    EXPECT_EQ(with_prefix.errors[0].message,
              "program exceeds the memory: more than 1048512 words besides the prefix");

    assembly_options no_prefix;
    no_prefix.with_prefix = false;
    source = ".space 1048570\n";
    for (int i = 0; i < 6; ++i) source += "GET r1\n";
    EXPECT_TRUE(assemble(source, no_prefix).errors.empty());
    EXPECT_EQ(assemble(source, no_prefix).words.size(), 1048576u);
    source += "GET r1\nGET r1\n";
    assembly too_long = assemble(source, no_prefix);
    ASSERT_EQ(too_long.errors.size(), 1u);
    EXPECT_EQ(too_long.errors[0].line, 8);
    EXPECT_EQ(too_long.errors[0].message, "program exceeds the memory: more than 1048576 words");
}

// Past a thousand errors the assembly stops, and says where.
TEST(AssemblyErrors, StopsAfterAThousand) {
    std::string source;
    for (int i = 0; i < 3000; ++i) source += "FOO\n";
    const assembly a = assemble(source);
    ASSERT_EQ(a.errors.size(), 1001u);
    EXPECT_EQ(a.errors[999].line, 1000);
    EXPECT_EQ(a.errors[1000].line, 1001);
    EXPECT_EQ(a.errors[1000].message, "more than 1000 errors: the assembly stops here");
    EXPECT_EQ(assemble(".macro m\nFOO\nm\nm\n.endm\nm\n").errors.size(), 1001u);
}

TEST(AssemblyErrors, ShownWithTheLineAndACaret) {
    assembly_options options;
    options.source_name = "prog.s";
    assembly a = assemble("\tADDI\tr1, r0, 99999  ; big\n  x: y: GET r77\n", options);
    ASSERT_EQ(a.errors.size(), 2u);
    EXPECT_EQ(error_text(a.errors[0]),
              "prog.s:1:15: immediate 99999 out of range (-32768 to 32767)\n"
              "\tADDI\tr1, r0, 99999  ; big\n"
              "\t    \t        ^\n");
    EXPECT_EQ(error_text(a.errors[1]),
              "prog.s:2:13: register r77 out of range (r0 to r63)\n"
              "  x: y: GET r77\n"
              "            ^\n");
    // Without a column, no caret; the context follows, innermost first.
    EXPECT_EQ(
        error_text(
            {3, "what is wrong", "inc.s", 0, "text", {"in macro 'm' used at a.s:9", "included from b.s:2"}}),
        "inc.s:3: what is wrong\ntext\n  in macro 'm' used at a.s:9\n  included from b.s:2\n");
}

}  // namespace
