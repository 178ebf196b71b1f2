// Random integer expressions, the same source compiled by compile and by
// the host's C compiler (HOST_C_COMPILER, with signed arithmetic that
// wraps): both programs must print the same values. Every operator, int
// and unsigned mixed as C converts them, calls inside expressions, and
// enough of them at once to strain the registers. Shift counts are masked
// and divisors kept from 1 to 1,024, where the host's C has no undefined
// results.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "compile/tests/compiled_run.h"
#include "testing/run_program.h"

namespace {

class generator {
public:
    explicit generator(unsigned seed) : random_(seed) {}

    std::string expression(int depth) {
        if (depth == 0 || pick(4) == 0) return leaf();
        switch (pick(9)) {
            case 0: return "(" + unary() + " (" + expression(depth - 1) + "))";
            case 1:
                return "(" + expression(depth - 1) + " ? " + expression(depth - 1) + " : " +
                       expression(depth - 1) + ")";
            case 2: return "(" + expression(depth - 1) + " << (" + expression(depth - 1) + " & 31))";
            case 3: return "(" + expression(depth - 1) + " >> (" + expression(depth - 1) + " & 31))";
            case 4:
                return "(" + expression(depth - 1) + (pick(2) ? " / " : " % ") + "((" +
                       expression(depth - 1) + " & 1023) + 1))";
            case 5: return "mix(" + expression(depth - 1) + ", " + expression(depth - 1) + ")";
            default: {
                static const char* const operators[] = {
                    "+", "-", "*", "&", "|", "^", "==", "!=", "<", "<=", ">", ">=", "&&", "||"};
                return "(" + expression(depth - 1) + " " + operators[pick(14)] + " " + expression(depth - 1) +
                       ")";
            }
        }
    }

private:
    unsigned pick(unsigned n) { return random_() % n; }
    std::string unary() {
        static const char* const operators[] = {"-", "~", "!", "(unsigned)", "(int)"};
        return operators[pick(5)];
    }
    std::string leaf() {
        static const char* const names[] = {"a", "b", "c", "u", "w", "v[i % 4]", "n"};
        if (pick(3) == 0) {
            static const char* const constants[] = {
                "0", "1", "7", "31", "32", "-1", "100000", "0x80000000u", "2147483647", "65535u", "-32768"};
            return constants[pick(11)];
        }
        return names[pick(7)];
    }
    std::mt19937 random_;
};

TEST(RandomExpressions, AgreeWithTheHostCompiler) {
    generator g(34);
    std::string source =
        "#include <stdio.h>\n"
        "int mix(int p, int q) { return p * 3 - (q ^ 5); }\n"
        "int main(void) {\n"
        "    int a = 12345, b = -678, c = 2147483000;\n"
        "    unsigned u = 4000000000u, w = 77u;\n"
        "    int v[4] = {3, -3, 1000, -2147483647 - 1};\n"
        "    int n = 0;\n"
        "    for (int i = 0; i < 3; i++) {\n";
    for (int k = 0; k < 150; k++)
        source += "        n += (int)(" + g.expression(4) + ");\n        printf(\"%u \", (unsigned)n);\n";
    source +=
        "        printf(\"\\n\");\n        a = a * 7 + i; u = u ^ (unsigned)b; b = b - c;\n    }\n    return 0;\n}\n";
    temp_dir dir;
    dir.write("random.c", source);
    const program_result host =
        run_program(HOST_C_COMPILER, {"-fwrapv", "-w", "random.c", "-o", "host"}, "", dir.path());
    ASSERT_EQ(host.status, 0) << host.err;
    const program_result expected = run_program((dir / "host").string(), {}, "", dir.path());
    ASSERT_EQ(expected.status, 0);
    EXPECT_EQ(run_c(source), expected.out);
}

}  // namespace
