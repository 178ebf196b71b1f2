// The preprocessor: what macros, conditionals and includes leave of a
// source, token by token, and the errors of its directives.
#include "compile/preprocessor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct preprocessed {
    std::string text;    // the tokens, a blank between two, a line end before each line's first
    std::string errors;  // the first error's message
};

preprocessed run(const std::string& source, std::vector<std::string> definitions = {},
                 std::map<std::string, std::string> files = {}) {
    source_texts texts;
    diagnostics errors(texts);
    int file = texts.add("prog.c", source);
    preprocessor_options o;
    o.definitions = std::move(definitions);
    o.read_include = [files](const std::string& path) {
        included_text t;
        auto it = files.find(path);
        t.exists = it != files.end();
        if (t.exists) t.text = it->second;
        t.identity = path;
        return t;
    };
    std::vector<token> tokens = preprocess(texts, file, o, errors);
    preprocessed p;
    for (const token& t : tokens) {
        if (t.kind == token_kind::end) break;
        if (!p.text.empty()) p.text += t.line_start ? "\n" : " ";
        p.text += t.text;
    }
    if (!errors.errors().empty()) p.errors = errors.errors()[0].message;
    return p;
}

TEST(Preprocessor, ExpandsAsCDoes) {
    const struct {
        const char* source;
        const char* text;
    } cases[] = {
        {"#define N 10\nN N", "10 10"},
        {"#define F(x) (x + 1)\nF(2) F (3) F", "( 2 + 1 ) ( 3 + 1 ) F"},
        {"#define F(x, y) x y\nF((a, b), c)", "( a , b ) c"},
        {"#define S(x) #x\nS(a  +  \"b\\n\")", "\"a + \\\"b\\\\n\\\"\""},
        {"#define J(a, b) a##b\nJ(x, 1) J(, y) J(z, )", "x1 y z"},
        {"#define X X + 1\nX", "X + 1"},
        {"#define A B\n#define B A\nA B", "A B"},
        {"#define F(x) x\n#define G F(G)\nG", "G"},
        {"#define T(x) 2 * x\n#define U T(T(1))\nU", "2 * 2 * 1"},
        {"#define E(f, ...) f(__VA_ARGS__)\nE(g, 1, 2) E(h)", "g ( 1 , 2 ) h ( )"},
        {"#define C(f, ...) f(0, ## __VA_ARGS__)\nC(g) C(g, 1)", "g ( 0 ) g ( 0 , 1 )"},
        {"#define EMPTY\nEMPTY a EMPTY", "a"},
        {"#define STR(x) #x\n#define XSTR(x) STR(x)\n#define V 42\nSTR(V) XSTR(V)", "\"V\" \"42\""},
        {"__LINE__\n\n__LINE__ __FILE__", "1\n3 \"prog.c\""},
        {"#define f(a) a*g\n#define g(a) f(a)\nf(2)(9)", "2 * 9 * g"},
        {"#if 1\na\n#elif 1\nb\n#else\nc\n#endif", "a"},
        {"#if 0\na\n#elif 2 > 1\nb\n#else\nc\n#endif", "b"},
        {"#if 0\n#if 1\nx\n#endif\n#else\ny\n#endif", "y"},
        {"#define D\n#ifdef D\n1\n#endif\n#ifndef D\n2\n#endif", "1"},
        {"#if defined(D) || defined E\nno\n#else\nyes\n#endif", "yes"},
        {"#if -1 < 0 && -1 > 0u\nsigned\n#endif", "signed"},
        {"#if (3 ? 4 : 5) == 4 && 10 % 3 == 1 && (1 << 10) == 1024 && !0 && ~0 == -1\nok\n#endif", "ok"},
        {"#if UNDEFINED == 0\nzero\n#endif", "zero"},
        {"#if 0\n#bogus directive\n'unterminated\n#endif\nafter", "after"},
        {"#define OLD 1\n#undef OLD\n#ifdef OLD\nyes\n#else\nno\n#endif", "no"},
        {"a \\\nb", "a b"},
        {"x /* a\n comment */ y // line\nz", "x y\nz"},
        {"#\n# /* empty */\nok", "ok"},
        {"#pragma whatever\nok", "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        preprocessed p = run(c.source);
        EXPECT_EQ(p.errors, "");
        EXPECT_EQ(p.text, c.text);
    }
}

TEST(Preprocessor, DefinitionsFromTheCommandLine) {
    EXPECT_EQ(run("A B C", {"A", "B=two words", "C="}).text, "1 two words");
}

TEST(Preprocessor, IncludesFilesOnceWithPragmaOnce) {
    std::map<std::string, std::string> files = {
        {"a.h", "#pragma once\nint a;\n"},
        {"dir/b.h", "#include \"c.h\"\nint b;\n"},
        {"dir/c.h", "int c;\n"},
    };
    preprocessed p =
        run("#include \"a.h\"\n#include \"a.h\"\n#define H \"dir/b.h\"\n#include H\n", {}, files);
    EXPECT_EQ(p.errors, "");
    EXPECT_EQ(p.text, "int a ;\nint c ;\nint b ;");
}

TEST(Preprocessor, NamesWhatIsWrong) {
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"#if 1\nx", "unterminated conditional directive (no #endif)"},
        {"#endif", "#endif without #if"},
        {"#if 1\n#else\n#else\n#endif", "#else after #else"},
        {"#include <missing.h>", "cannot find <missing.h>"},
        {"#include \"missing.h\"", "cannot find \"missing.h\""},
        {"#include", "#include expects \"FILENAME\" or <FILENAME>"},
        {"#define", "macro name missing after #define"},
        {"#define F(a, a) a", "duplicate macro parameter 'a'"},
        {"#define F(a) #b", "'#' is not followed by a macro parameter"},
        {"#define F(a) ## a", "'##' cannot be at either end of a macro's replacement"},
        {"#define F(a, b) a\nF(1)", "macro 'F' takes 2 arguments, given 1"},
        {"#define F(a) a\nF(1", "unterminated argument list of macro 'F'"},
        {"#define J(a, b) a##b\nJ(+, -)", "pasting \"+\" and \"-\" does not give a valid token"},
        {"#if 1 / 0\n#endif", "division by zero in #if"},
        {"#if 1 +\n#endif", "expected a value at the end of the #if"},
        {"#if 1.5\n#endif", "floating constant in #if"},
        {"#if (1\n#endif", "expected ')' in #if"},
        {"#error stop here", "#error stop here"},
        {"#frobnicate", "unknown directive '#frobnicate'"},
        {"#define __LINE__ 3", "'__LINE__' cannot be redefined"},
        {"#include \"self.h\"", "#include nested deeper than 64"},
    };
    std::map<std::string, std::string> files = {{"self.h", "#include \"self.h\"\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(run(c.source, {}, files).errors, c.error);
    }
}

// An expansion that doubles at each step ends with an error, not with the memory.
TEST(Preprocessor, BoundsWhatAnExpansionMakes) {
    std::string source = "#define A0 x x\n";
    for (int i = 1; i <= 30; i++)
        source += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" +
                  std::to_string(i - 1) + "\n";
    source += "A30\n";
    EXPECT_EQ(run(source).errors, "macro expansion makes more than 1048576 tokens");
    std::string nested = "#define F(x) x\n";
    for (int i = 0; i < 300; i++) nested += "F(";
    for (int i = 0; i < 300; i++) nested += ")";
    EXPECT_EQ(run(nested).errors, "macro arguments nested deeper than 256");
}

}  // namespace
