// The compiler's errors: each where the source shows it, as the assembler
// shows its own ("file:line:column: message", the line, a caret), every
// one of a source reported, and the rest of the program still checked.
#include <gtest/gtest.h>

#include <string>

#include "compile/compiler.h"

namespace {

std::string errors_of(const std::string& source) {
    compile_options o;
    o.source_name = "prog.c";
    compilation c = compile_c(source, o);
    std::string text;
    for (const assembly_error& e : c.errors) text += error_text(e);
    if (c.errors.empty())
        EXPECT_NE(c.assembly, "");
    else
        EXPECT_EQ(c.assembly, "");
    return text;
}

// The first error's first line.
std::string first_error(const std::string& source) {
    std::string text = errors_of(source);
    return text.substr(0, text.find('\n'));
}

TEST(Diagnostics, ShowTheLineAndACaret) {
    EXPECT_EQ(errors_of("int main(void) {\n\treturn missing;\n}\n"),
              "prog.c:2:9: 'missing' is not declared\n"
              "\treturn missing;\n"
              "\t       ^\n");
}

TEST(Diagnostics, NameWhatIsWrongWhereItIs) {
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"int main(void) { int x = 1 return x; }", "prog.c:1:28: expected ';' before 'return'"},
        {"int main(void) { int x = 1\n return x; }", "prog.c:1:27: expected ';' after '1'"},
        {"int main(void) { return y; }", "prog.c:1:25: 'y' is not declared"},
        {"int main(void) { printf(\"hi\"); }",
         "prog.c:1:18: function 'printf' is not declared (it is in <stdio.h>)"},
        {"struct s { int a; };\nint main(void) { struct s v; return v.b; }",
         "prog.c:2:39: 'struct s' has no member 'b'"},
        {"int f(int);\nint main(void) { return f(1, 2); }", "prog.c:2:26: 'f' takes 1 argument, given 2"},
        {"int main(void) { int *p = 5; return 0; }",
         "prog.c:1:27: 'int' cannot be converted to 'int *' in initialisation"},
        {"int main(void) { float f = 1.0f; return f % 2; }",
         "prog.c:1:43: invalid operands to binary '%' ('float' and 'int')"},
        {"int main(void) { const int c = 1; c = 2; return c; }",
         "prog.c:1:35: assignment of a read-only value ('const int')"},
        {"int main(void) { 5 = 3; return 0; }", "prog.c:1:18: assignment needs a variable or other lvalue"},
        {"int main(void) { break; }", "prog.c:1:18: 'break' is not inside a loop or switch"},
        {"int main(void) { int a[2]; int *p = a; char *q = p; return 0; }",
         "prog.c:1:50: incompatible pointer types in initialisation: 'int *' is not 'char *'"},
        {"int main(void) { switch (1) { case 1: case 1: ; } return 0; }",
         "prog.c:1:39: duplicate case value 1"},
        {"int main(void) { switch (1) { do case 1: ; case 1: ; } return 0; }",
         "prog.c:1:44: expected 'while' after the body of 'do'"},
        {"int main(void) { goto nowhere; }", "prog.c:1:23: label 'nowhere' is not defined"},
        {"int main(void) { long long x; return 0; }",
         "prog.c:1:18: 'long long' is not supported: every integer is 32 bits here"},
        {"struct s { int bits : 3; };\nint main(void) { return 0; }",
         "prog.c:1:21: bit-fields are not supported: every member is a whole word"},
        {"int f(void);\nint main(void) { return f(); }", "prog.c:2:25: undefined reference to 'f'"},
        {"int x;\nfloat x;\nint main(void) { return 0; }",
         "prog.c:2:7: conflicting types for 'x': 'float', declared before as 'int'"},
        {"int main(void) { int a[-1]; return 0; }", "prog.c:1:23: array of negative length -1"},
        {"int main(void) { return 0x1p3; }", "prog.c:1:25: hexadecimal floating constants are not supported"},
        {"int main(void) { return 99999999999; }",
         "prog.c:1:25: integer constant '99999999999' does not fit 32 bits"},
        {"int main(void) { return '\\q'; }", "prog.c:1:26: unknown escape sequence '\\q'"},
        {"int main(void) { return \"abc; }", "prog.c:1:25: unterminated string"},
        {"int main(void) { /* never closed", "prog.c:1:18: unterminated comment"},
        {"int f(void) { return 0; }", "prog.c:1: the program defines no function 'main'"},
        {"int main(void) { return sizeof(void); }", "prog.c:1:25: sizeof of the incomplete type 'void'"},
        {"void f(void) { return 1; }\nint main(void) { f(); return 0; }",
         "prog.c:1:23: a void function returns no value"},
        {"int main(void) { int v = 1; v->x = 2; return 0; }",
         "prog.c:1:32: '->x' on 'int', which is no pointer to a struct or union"},
        {"int main(void) { @ }", "prog.c:1:18: stray '@' in the program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(first_error(c.source), c.error);
    }
}

TEST(Diagnostics, EveryErrorIsReported) {
    std::string text = errors_of(
        "int main(void) {\n"
        "    int a = b;\n"
        "    int c = \"s\";\n"
        "    return d;\n"
        "}\n");
    EXPECT_EQ(
        text,
        "prog.c:2:13: 'b' is not declared\n    int a = b;\n            ^\n"
        "prog.c:3:13: 'char *' cannot be converted to 'int' in initialisation\n    int c = \"s\";\n            ^\n"
        "prog.c:4:12: 'd' is not declared\n    return d;\n           ^\n");
}

TEST(Diagnostics, NameTheIncludeAndTheMacro) {
    compile_options o;
    o.source_name = "prog.c";
    o.read_include = [](const std::string& path) {
        included_text t;
        t.exists = path == "defs.h";
        t.text = "#define BAD (undeclared + 1)\nint broken(void) { return nope; }\n";
        t.identity = path;
        return t;
    };
    compilation c = compile_c("#include \"defs.h\"\nint main(void) { return BAD; }\n", o);
    ASSERT_EQ(c.errors.size(), 2u);
    EXPECT_EQ(
        error_text(c.errors[0]),
        "defs.h:2:27: 'nope' is not declared\nint broken(void) { return nope; }\n                          ^\n"
        "  included from prog.c:1\n");
    EXPECT_EQ(
        error_text(c.errors[1]),
        "prog.c:2:25: 'undeclared' is not declared\nint main(void) { return BAD; }\n                        ^\n"
        "  in expansion of macro 'BAD'\n");
}

TEST(Diagnostics, StopAfterAHundred) {
    std::string source = "int main(void) {\n";
    for (int i = 0; i < 150; i++) source += "    x" + std::to_string(i) + " = 1;\n";
    source += "}\n";
    compile_options o;
    compilation c = compile_c(source, o);
    ASSERT_EQ(c.errors.size(), 101u);
    EXPECT_EQ(c.errors.back().message, "too many errors (100); stopping here");
}

TEST(Diagnostics, WarningsLeaveTheProgram) {
    compile_options o;
    o.source_name = "prog.c";
    compilation c = compile_c("#warning \"careful\"\nint main(void) { return 1 << 40; }\n", o);
    EXPECT_TRUE(c.errors.empty());
    EXPECT_NE(c.assembly, "");
    ASSERT_EQ(c.warnings.size(), 2u);
    EXPECT_EQ(c.warnings[0].message, "warning: #warning \"careful\"");
    EXPECT_EQ(c.warnings[1].message, "warning: shift count 40 is outside 0 to 31; it counts modulo 32");
}

}  // namespace
