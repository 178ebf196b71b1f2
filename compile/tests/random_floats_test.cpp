// Random float expressions, compiled and run, against the same expressions
// computed here by the floating-point unit's own functions (float_add,
// float_sub, float_mul, float_inv): every word the program prints must be
// the unit's, operand for operand. a / b is FINV then FMUL, 1.0f / b the
// FINV alone, -x the sign flipped. Half the leaves are literals, so that
// the parts of only literals are folded by the compiler, with the same
// functions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "compile/tests/compiled_run.h"
#include "isa/float_decimal.h"
#include "simulate/fpu/float_unit.h"

namespace {

// A value and the C that computes it.
struct term {
    uint32_t word;
    std::string text;
};

class generator {
public:
    generator(unsigned seed, const uint32_t* values) : random_(seed), values_(values) {}

    term expression(int depth) {
        if (depth == 0 || pick(4) == 0) return leaf();
        term a = expression(depth - 1);
        switch (pick(6)) {
            case 0: return {a.word ^ 0x80000000u, "(-" + a.text + ")"};
            case 1: {
                term b = expression(depth - 1);
                return {float_add(a.word, b.word), "(" + a.text + " + " + b.text + ")"};
            }
            case 2: {
                term b = expression(depth - 1);
                return {float_sub(a.word, b.word), "(" + a.text + " - " + b.text + ")"};
            }
            case 3: {
                term b = expression(depth - 1);
                return {float_mul(a.word, b.word), "(" + a.text + " * " + b.text + ")"};
            }
            case 4: return {float_inv(a.word), "(1.0f / " + a.text + ")"};
            default: {
                term b = expression(depth - 1);
                return {float_mul(a.word, float_inv(b.word)), "(" + a.text + " / " + b.text + ")"};
            }
        }
    }

private:
    unsigned pick(unsigned n) { return random_() % n; }
    term leaf() {
        static const char* const literals[] = {"1.5f", "(-2.25f)", "0.1f", "1000.0f", "3.14159265f"};
        unsigned i = pick(5);
        if (pick(2)) return {values_[i], std::string(1, static_cast<char>('a' + i))};
        return {values_[i], literals[i]};
    }
    std::mt19937 random_;
    const uint32_t* values_;
};

TEST(RandomFloats, AreTheUnitsOwnWords) {
    // The words of the literals, as .float and the compiler make them.
    const uint32_t values[] = {float_word_from_decimal("1.5").word,
                               float_word_from_decimal("2.25").word ^ 0x80000000u,
                               float_word_from_decimal("0.1").word, float_word_from_decimal("1000.0").word,
                               float_word_from_decimal("3.14159265").word};
    std::string source =
        "#include <stdio.h>\n"
        "union word { float f; unsigned w; };\n"
        "static unsigned bits(float f) { union word u; u.f = f; return u.w; }\n"
        "static float of(unsigned w) { union word u; u.w = w; return u.f; }\n"
        "int main(void) {\n";
    for (int i = 0; i < 5; i++)
        source += std::string("    float ") + static_cast<char>('a' + i) + " = of(" +
                  std::to_string(values[i]) + "u);\n";
    generator g(34, values);
    std::string expected;
    for (int k = 0; k < 300; k++) {
        term t = g.expression(5);
        source += "    printf(\"%08x\\n\", bits(" + t.text + "));\n";
        char line[16];
        std::snprintf(line, sizeof line, "%08x\n", t.word);
        expected += line;
    }
    source += "    return 0;\n}\n";
    EXPECT_EQ(run_c(source), expected);
}

}  // namespace
