// The C library's printf against the host's: every integer conversion with
// its flags, widths and precisions, and %f of float words, whose exact
// decimal values both print rounded to the nearest (a tie to even).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "compile/tests/compiled_run.h"

namespace {

double value(uint32_t w) {
    if ((w & 0x7F800000) == 0) return (w >> 31) ? -0.0 : 0.0;
    double m = static_cast<double>((w & 0x7FFFFF) | 0x800000);
    return std::ldexp((w >> 31) ? -m : m, static_cast<int>((w >> 23) & 255) - 151);
}

TEST(Printf, IntegerConversionsAgreeWithTheHost) {
    const char* formats[] = {"%d",    "%5d", "%-5d|", "%05d", "%+d",   "% d",    "%.3d",
                             "%8.3d", "%u",  "%x",    "%X",   "%08x",  "%o",     "%#x",
                             "%#o",   "%c",  "%3c|",  "%%",   "%10s|", "%-10s|", "%.2s"};
    const int values[] = {0, 1, -1, 42, -42, 2147483647, -2147483647 - 1, 65535};
    std::string source = "#include <stdio.h>\nint main(void) {\n";
    std::string expected;
    for (const char* f : formats) {
        for (int v : values) {
            std::string format = std::string(f) + "\\n";
            char text[128];
            if (std::string(f).find('s') != std::string::npos) {
                source += "    printf(\"" + format + "\", \"word\");\n";
                std::snprintf(text, sizeof text, (std::string(f) + "\n").c_str(), "word");
            } else if (std::string(f) == "%c" || std::string(f) == "%3c|") {
                source += "    printf(\"" + format + "\", 'q');\n";
                std::snprintf(text, sizeof text, (std::string(f) + "\n").c_str(), 'q');
            } else if (std::string(f) == "%%") {
                source += "    printf(\"" + format + "\");\n";
                std::snprintf(text, sizeof text, "%%\n");
            } else {
                source += "    printf(\"" + format + "\", " + std::to_string(v) +
                          (v < -2147483647 ? "- 1" : "") + ");\n";
                std::snprintf(text, sizeof text, (std::string(f) + "\n").c_str(), v);
            }
            expected += text;
        }
    }
    // INT_MIN as a C constant.
    for (size_t at; (at = source.find("-2147483648- 1")) != std::string::npos;)
        source.replace(at, 14, "-2147483647 - 1");
    source += "    return 0;\n}\n";
    EXPECT_EQ(run_c(source), expected);
}

// A long and a short are one word like an int: their length modifiers
// change nothing.
TEST(Printf, LengthModifiersTakeOneWord) {
    EXPECT_EQ(
        run_c(
            "#include <stdio.h>\nint main(void) { printf(\"%ld %hd %lu %zu\\n\", -1L, (short)65537, 4294967295uL, "
            "sizeof(int[3])); return 0; }\n"),
        "-1 65537 4294967295 3\n");
}

TEST(Printf, FloatsPrintTheirExactValues) {
    std::vector<uint32_t> words = {0x40000000, 0xC0000000, 0x3F800000, 0x00000000, 0x80000000, 0x7FFFFFFF,
                                   0x00800000, 0x3FFFFFFF, 0x407FFFFF, 0x4BC00000, 0x4CBEBC20, 0x3DCCCCCC,
                                   0x00000001, 0x7F800000, 0x3F000000, 0x3E800000};
    std::mt19937 random(34);
    for (int i = 0; i < 60; i++) {
        // Exponents where the decimals matter most: around 1, and far out.
        uint32_t exponent = i < 40 ? 100 + random() % 60 : random() % 256;
        words.push_back((random() & 0x807FFFFF) | exponent << 23);
    }
    const char* formats[] = {"%f", "%.0f", "%.1f", "%.3f", "%.10f", "%12.4f", "%-12.2f|", "%+f"};
    std::string source =
        "#include <stdio.h>\nunion word { unsigned w; float f; };\nint main(void) {\n    union word u;\n";
    std::string expected;
    for (uint32_t w : words) {
        source += "    u.w = " + std::to_string(w) + "u;\n";
        for (const char* f : formats) {
            source += "    printf(\"" + std::string(f) + "\\n\", u.f);\n";
            char text[256];
            std::snprintf(text, sizeof text, (std::string(f) + "\n").c_str(), value(w));
            expected += text;
        }
    }
    source += "    return 0;\n}\n";
    EXPECT_EQ(run_c(source), expected);
}

}  // namespace
