// Macros: parameters, unique labels, nesting, and the errors of their
// definitions, their uses and their bodies.
#include "assemble/macros.h"

#include <gtest/gtest.h>

#include "assemble/assembler.h"

namespace {

TEST(Macros, ParametersAndUniqueLabels) {
    const assembly a = assemble(
        ".macro pair first, second\n"
        "        ADDI \\first, r0, \\second\n"
        "here\\@: ADDI \\first, \\first, here\\@\n"
        ".endm\n"
        ".macro twice reg\n"
        "        pair \\reg, 7\n"
        "        pair \\reg, 'x'\n"
        ".endm\n"
        "        pair r1, 1 + 2\n"
        "        twice r2\n"
        "        .word here1, here3, here4\n");
    ASSERT_TRUE(a.errors.empty()) << error_text(a.errors[0]);
    // Expansions are numbered in the order they begin: twice's is 2.
    const assembly written = assemble(
        "ADDI r1, r0, 1 + 2\nADDI r1, r1, 1\n"
        "ADDI r2, r0, 7\nADDI r2, r2, 3\nADDI r2, r0, 'x'\nADDI r2, r2, 5\n"
        ".word 1, 3, 5\n");
    EXPECT_EQ(a.words, written.words);
}

TEST(Macros, SubstitutionKeepsOtherBackslashes) {
    macro m;
    m.name = "m";
    m.parameters = {"a", "ab"};
    EXPECT_EQ(substitute(".ascii \"\\t\\a-\\ab-\\abc-\\@\\\\\"", m, {"1", "2"}, 7),
              ".ascii \"\\t1-2-\\abc-7\\\\\"");
    EXPECT_EQ(substitute("end\\", m, {"1", "2"}, 7), "end\\");
}

TEST(Macros, HeaderNameAndParameters) {
    const struct {
        const char* text;
        const char* error;
        size_t parameters;
    } cases[] = {
        {"m", "", 0},
        {"m a, b c,d", "", 4},
        {"1m", "macro name '1m' is not a name", 0},
        {"m a, 2", "parameter '2' is not a name", 1},
        {"m a, a", "parameter 'a' is named twice", 1},
    };
    for (const auto& c : cases) {
        macro m;
        EXPECT_EQ(read_macro_header(c.text, m), c.error) << c.text;
        EXPECT_EQ(m.parameters.size(), c.parameters) << c.text;
    }
}

TEST(Macros, Errors) {
    const struct {
        const char* source;
        int line;
        int column;
        const char* message;
    } cases[] = {
        {"m r1\n", 1, 1, "unknown mnemonic 'm'"},
        {"m r1\n.macro m x\n.endm\n", 1, 1, "unknown mnemonic 'm'"},  // defined before use, as in GNU as
        {".macro m x\n.endm\nm\n", 3, 1, "macro 'm' takes 1 argument (x), got 0"},
        {".macro m\n.endm\nm 1, 2\n", 3, 1, "macro 'm' takes 0 arguments, got 2"},
        {".macro m\nGET r1\n", 1, 1, ".macro without .endm"},
        {".endm\n", 1, 1, ".endm without .macro"},
        {".macro m\n.macro n\n.endm\n", 2, 1, "a .macro inside the definition of m"},
        {".macro m\n.endm 3\n", 2, 1, ".endm takes no labels or operands"},
        {".macro\n", 1, 1, ".macro takes at least 1 operand, got 0"},
        {".macro ADD x\n.endm\n", 1, 8, "macro 'ADD' is named like an instruction"},
        {".macro li x\n.endm\n", 1, 8, "macro 'li' is named like an instruction"},
        {".macro m\n.endm\n.macro m\n.endm\n", 3, 8, "macro 'm' is defined twice (first on line 1)"},
        {".macro m x\n  ADDI r1, r0, \\x\n.endm\nm 99999\n", 2, 16,
         "immediate 99999 out of range (-32768 to 32767)"},
        {".macro m\nm\n.endm\nm\n", 2, 1, "macros and includes nested deeper than 64"},
        // Each level has eight times the lines of the one below: the total is
        // bounded too.
        {".macro m1\n; one\n; two\n.endm\n"
         ".macro m2\nm1\nm1\nm1\nm1\nm1\nm1\nm1\nm1\n.endm\n.macro m3\nm2\nm2\nm2\nm2\nm2\nm2\nm2\nm2\n.endm\n"
         ".macro m4\nm3\nm3\nm3\nm3\nm3\nm3\nm3\nm3\n.endm\n.macro m5\nm4\nm4\nm4\nm4\nm4\nm4\nm4\nm4\n.endm\n"
         ".macro m6\nm5\nm5\nm5\nm5\nm5\nm5\nm5\nm5\n.endm\n.macro m7\nm6\nm6\nm6\nm6\nm6\nm6\nm6\nm6\n.endm\n"
         "m7\nm7\nm7\nm7\nm7\nm7\nm7\nm7\nm7\n",
         31, 1, "macros expand to more than 1048576 lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const assembly a = assemble(c.source);
        ASSERT_EQ(a.errors.size(), 1u);
        EXPECT_EQ(a.errors[0].line, c.line);
        EXPECT_EQ(a.errors[0].column, c.column);
        EXPECT_EQ(a.errors[0].message, c.message);
    }
}

// An error in a body is shown in the body's line with the arguments in
// place, and names where the macro was used.
TEST(Macros, ErrorsInABodyNameTheUse) {
    assembly_options options;
    options.source_name = "prog.s";
    const assembly a = assemble(
        ".macro set reg, value\n  ADDI \\reg, r0, \\value\n.endm\n\n  set r1, 5\n  set r99, 5\n", options);
    ASSERT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(error_text(a.errors[0]),
              "prog.s:2:8: register r99 out of range (r0 to r63)\n"
              "  ADDI r99, r0, 5\n"
              "       ^\n"
              "  in macro 'set' used at prog.s:6\n");
}

}  // namespace
