// Float results against the floating-point unit's own functions: the
// Newton iterations of programs/newton.c computed here step by step with
// float_add, float_mul and float_inv (a / b being FINV then FMUL) must give
// the words that the compiled program prints, and the printed decimals
// those of the host's exact conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "simulate/fpu/float_unit.h"

namespace {

std::string hex(uint32_t w) {
    char text[16];
    std::snprintf(text, sizeof text, " %08x", w);
    return text;
}

// The value of a float word, exactly, as a double: the word's bits read as
// an IEEE single are twice its value.
double value(uint32_t w) {
    if ((w & 0x7F800000) == 0) return (w >> 31) ? -0.0 : 0.0;
    int exponent = static_cast<int>((w >> 23) & 255) - 151;
    double m = static_cast<double>((w & 0x7FFFFF) | 0x800000);
    return std::ldexp((w >> 31) ? -m : m, exponent);
}

std::string fixed(uint32_t w, int places) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value(w));
    return text;
}

uint32_t divide(uint32_t a, uint32_t b) { return float_mul(a, float_inv(b)); }

std::string newton_output() {
    const uint32_t half = 0x3F800000, two = 0x40800000, three = 0x40C00000;
    const uint32_t values[] = {0x40800000, 0x41A00000, 0x3F000000, 0x44FA0000};  // 2, 10, 0.25, 1000
    std::string out;
    for (uint32_t a : values) {
        out += "sqrt " + fixed(a, 6) + ":";
        uint32_t x = a;
        for (int i = 0; i < 6; i++) {
            x = float_mul(float_add(x, divide(a, x)), half);
            out += hex(x);
        }
        out += "\n  = " + fixed(x, 6) + ", FSQRT" + hex(float_sqrt(a)) + "\n";
        out += "cbrt " + fixed(a, 6) + ":";
        x = a;
        for (int i = 0; i < 8; i++) {
            x = divide(float_add(float_mul(two, x), divide(a, float_mul(x, x))), three);
            out += hex(x);
        }
        out += "\n  = " + fixed(x, 6) + "\n";
    }
    return out;
}

TEST(FloatResults, NewtonIterationsAreTheUnitsOwn) {
    std::ifstream in(std::filesystem::path(PROGRAM_SOURCE_DIR) / "newton.expected");
    std::ostringstream expected;
    expected << in.rdbuf();
    // newton.c prints "FSQRT 403504fc": one blank, as hex() writes it.
    EXPECT_EQ(newton_output(), expected.str());
}

}  // namespace
