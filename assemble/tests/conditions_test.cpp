// Conditional assembly, the messages a source gives itself, definitions from
// the command line, and numeric local labels.
#include <gtest/gtest.h>

#include "assemble/assembler.h"
#include "testing/run_program.h"

namespace {

std::string errors_of(const assembly& a) {
    std::string text;
    for (const auto& e : a.errors)
        text += std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.message + "\n";
    return text;
}

// Each source places one word per assembled .word: the words tell which
// blocks were assembled.
TEST(Conditions, AssembleTheBlocksWhoseConditionHolds) {
    const struct {
        const char* source;
        std::vector<uint32_t> words;
    } cases[] = {
        {".if 1\n.word 1\n.endif\n.word 9\n", {1, 9}},
        {".if 0\n.word 1\n.endif\n.word 9\n", {9}},
        {".if 0\n.word 1\n.elif 2 - 2\n.word 2\n.elif 3\n.word 3\n.else\n.word 4\n.endif\n", {3}},
        {".if 0\n.word 1\n.elif 0\n.word 2\n.else\n.word 4\n.endif\n", {4}},
        {".if 1\n.word 1\n.elif 1\n.word 2\n.else\n.word 4\n.endif\n", {1}},
        {"N = 3\n.if (N - 3) | 0\n.word 1\n.else\n.word N\n.endif\n", {3}},
        {".if 1\n.if 0\n.word 1\n.else\n.word 2\n.endif\n.word 3\n.endif\n", {2, 3}},
        // Inside a skipped block nothing is looked at, nested blocks only counted.
        {".if 0\n.if undefined_name\n.word 1\n.else\n.word 2\n.endif\nFOO r1\n.error \"no\"\n.endif\n", {}},
        {"x: .word 1\n.ifdef x\n.word 2\n.endif\n.ifndef x\n.word 3\n.endif\n.ifdef y\n.word 4\n.endif\n",
         {1, 2}},
        {".ifndef SIZE\nSIZE = 7\n.endif\n.word SIZE\n", {7}},
        {".macro pick v\n.if \\v\n.word 1\n.else\n.word 0\n.endif\n.endm\npick 1\npick 0\n", {1, 0}},
        {".IF 1\n.Word 5\n.ENDIF\n", {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const assembly a = assemble(c.source);
        EXPECT_EQ(errors_of(a), "");
        EXPECT_EQ(a.words, c.words);
    }
}

TEST(Conditions, ErrorsNameTheirLine) {
    const struct {
        const char* source;
        const char* errors;
    } cases[] = {
        {".endif\n", "1:1: .endif without .if\n"},
        {".else\n", "1:1: .else without .if\n"},
        {".word 1\n.if 1\n.word 2\n", "2:1: .if without .endif\n"},
        {".if 1\n.else\n.else\n.endif\n", "3:1: .else after .else (on line 2)\n"},
        {".if 1\n.else\n.elif 1\n.endif\n", "3:1: .elif after .else (on line 2)\n"},
        {".if later\n.endif\nlater = 1\n",
         "1:5: .if condition must be known where it stands, from names defined before it\n"},
        {".if 1, 2\n.endif\n", "1:1: .if takes 1 operand, got 2\n"},
        {".ifdef 3\n.endif\n", "1:8: .ifdef takes a name, got '3'\n"},
        {".if 1\n.endif 1\n", "2:1: .endif takes no operands\n"},
        {".error \"stop here\"\n", "1:1: stop here\n"},
        {".error stop\n", "1:8: expected a double-quoted string, got stop\n"},
        {".if 0\n.error \"skipped\"\n.else\n  .error \"taken\"\n.endif\n", "4:3: taken\n"},
        // An .endif closes no .if of the file that includes it, nor of the
        // line that uses a macro.
        {".macro close\n.endif\n.endm\n.if 1\nclose\n.endif\n", "2:1: .endif without .if\n"},
        {".macro open\n.if 1\n.endm\nopen\n", "2:1: .if without .endif\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(errors_of(assemble(c.source)), c.errors);
    }
}

TEST(Conditions, AWarningIsReportedAndTheAssemblyGoesOn) {
    const assembly a = assemble(".word 1\n  .warning \"check this\"\n");
    EXPECT_TRUE(a.errors.empty());
    EXPECT_EQ(a.words, std::vector<uint32_t>{1});
    ASSERT_EQ(a.warnings.size(), 1u);
    EXPECT_EQ(error_text(a.warnings[0]), "2:3: warning: check this\n  .warning \"check this\"\n  ^\n");
}

TEST(Conditions, DefinitionsComeBeforeTheSource) {
    assembly_options options;
    options.definitions = {"WIDTH=640", "FAST", "HEIGHT=WIDTH * 3 / 4"};
    const assembly a = assemble(".word WIDTH, HEIGHT\n.ifdef FAST\n.word FAST\n.endif\n", options);
    EXPECT_EQ(errors_of(a), "");
    EXPECT_EQ(a.words, (std::vector<uint32_t>{640, 480, 1}));
    options.definitions = {"X=", "sp=1"};
    const assembly bad = assemble("X = 2\n", options);
    ASSERT_EQ(bad.errors.size(), 2u);
    EXPECT_EQ(error_text(bad.errors[0]), "<command line>:1:3: expected a value after '='\nX = \n  ^\n");
    EXPECT_EQ(bad.errors[1].message, "constant 'sp' is a register name");
}

// The real program: -D and --define, and a warning on standard error.
TEST(Conditions, DefineOnTheCommandLine) {
    temp_dir dir;
    dir.write("p.s", ".ifndef N\n.error \"give -D N\"\n.else\n.warning \"N given\"\n.word N\n.endif\n");
    program_result r =
        run_program(program_path("assemble"), {"p.s", "-o", "p.bin", "--no-map"}, "", dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "p.s:2:1: give -D N\n.error \"give -D N\"\n^\n");
    for (const char* define : {"-DN=0x2A", "--define=N=42"}) {
        r = run_program(program_path("assemble"), {"p.s", define, "-o", "p.bin", "--no-map", "--no-prefix"},
                        "", dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "p.s:4:1: warning: N given\n.warning \"N given\"\n^\n");
        EXPECT_EQ(dir.read("p.bin"), std::string("\x2A\0\0\0", 4));
    }
}

TEST(LocalLabels, BackwardAndForwardFindTheNearestDefinition) {
    const assembly a = assemble(
        "1:   .word 1b\n"      // 0: itself
        "     .word 1f\n"      // 1: the next 1, at 3
        "2:   .word 2f, 1b\n"  // 2, 3: 2 at 5, 1 at 0
        "1:   .word 1b, 2b\n"  // 4, 5: the 1 of this line, the 2 at 2
        "2:   B 1b\n"
        "     B 2b\n");
    EXPECT_EQ(errors_of(a), "");
    // Labels: 1 at 0, 2 at 2, 1 at 4, 2 at 6; a reference on a label's own
    // line finds that label backward.
    ASSERT_EQ(a.words.size(), 8u);
    EXPECT_EQ(a.words[0], 0u);
    EXPECT_EQ(a.words[1], 4u);
    EXPECT_EQ(a.words[2], 6u);
    EXPECT_EQ(a.words[3], 0u);
    EXPECT_EQ(a.words[4], 4u);
    EXPECT_EQ(a.words[5], 2u);
    EXPECT_EQ(a.words[6], 0x8000FFFDu);  // B 1b: back to 4
    EXPECT_EQ(a.words[7], 0x8000FFFEu);  // B 2b: back to 6
    EXPECT_TRUE(a.map.symbols.empty()) << "local labels are no names of the map";
    // Each use of a macro may hold its own.
    const assembly m = assemble(".macro spin\n1: B 1b\n.endm\nspin\nspin\n");
    EXPECT_EQ(m.words, (std::vector<uint32_t>{0x8000FFFF, 0x8000FFFF}));
    // 0b1 is still binary, 0x1f still hexadecimal.
    EXPECT_EQ(assemble(".word 0b1, 0x1f\n").words, (std::vector<uint32_t>{1, 31}));
}

TEST(LocalLabels, AReferenceWithoutADefinitionIsAnError) {
    EXPECT_EQ(errors_of(assemble("B 1b\n1: NOP\n")), "1:3: no local label 1 on this line or before it\n");
    EXPECT_EQ(errors_of(assemble("1: NOP\nB 1f\n")), "2:3: no local label 1 after this line\n");
    EXPECT_EQ(errors_of(assemble("1 = 5\n")), "1:1: unknown mnemonic '1'\n");
}

}  // namespace
