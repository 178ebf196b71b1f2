// sinprobe run as a program: its 80 lines, its arguments and a failed write.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_program.h"

namespace {

struct probe_line {
    int e;
    double x, a, s, m, a_error, m_error;
    int a_within, m_within;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

constexpr const char* line_format = "%d: %e: %e, %e, %e, %e, %e, %d, %d";

// A line is well formed when it reads back with the format and prints again
// to the same text.
probe_line parse(const std::string& line) {
    probe_line p{};
    const int fields = std::sscanf(line.c_str(), "%d: %le: %le, %le, %le, %le, %le, %d, %d", &p.e, &p.x, &p.a,
                                   &p.s, &p.m, &p.a_error, &p.m_error, &p.a_within, &p.m_within);
    char again[256];
    std::snprintf(again, sizeof again, line_format, p.e, p.x, p.a, p.s, p.m, p.a_error, p.m_error, p.a_within,
                  p.m_within);
    EXPECT_EQ(fields, 9) << line;
    EXPECT_EQ(again, line);
    EXPECT_TRUE(p.a_within == 0 || p.a_within == 1) << line;
    EXPECT_TRUE(p.m_within == 0 || p.m_within == 1) << line;
    return p;
}

// %e keeps seven significant digits: a flag is checked only where the
// printed numbers decide it.
void expect_flag(int flag, double tolerance, double error, const std::string& line) {
    const double margin = 1e-6 * (tolerance + error);
    if (tolerance > error + margin) {
        EXPECT_EQ(flag, 1) << line;
    } else if (tolerance < error - margin) {
        EXPECT_EQ(flag, 0) << line;
    }
}

TEST(SinprobeCommandLine, PrintsOneLinePerExponentField) {
    const program_result result = run_program(program_path("sinprobe"), {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(result.out.back(), '\n');
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 80u);
    for (int i = 0; i < 80; ++i) {
        const std::string& line = lines[i];
        const probe_line p = parse(line);
        const int e = 100 + i;
        EXPECT_EQ(p.e, e) << line;
        // x has exponent field e: 2^(e - 127) <= x < 2^(e - 126), as printed.
        EXPECT_GE(p.x, std::ldexp(1.0 - 1e-6, e - 127)) << line;
        EXPECT_LT(p.x, std::ldexp(1.0 + 1e-6, e - 126)) << line;
        EXPECT_GE(p.a_error, 0.0) << line;
        EXPECT_GE(p.m_error, 0.0) << line;
        EXPECT_NEAR(p.a_error, std::fabs(p.s - p.a), 1e-6 * (std::fabs(p.s) + std::fabs(p.a))) << line;
        EXPECT_NEAR(p.m_error, std::fabs(p.s - p.m), 1e-6 * (std::fabs(p.s) + std::fabs(p.m))) << line;
        const double tolerance = std::fabs(p.s) * 0x1p-18;
        expect_flag(p.a_within, tolerance, p.a_error, line);
        expect_flag(p.m_within, tolerance, p.m_error, line);
        if (e == 100) {
            EXPECT_EQ(p.a, p.x) << line;
            EXPECT_EQ(p.m, p.x) << line;
        }
        if (e >= 174) {
            EXPECT_EQ(p.a, 0.0) << line;
            EXPECT_EQ(p.a_error, std::fabs(p.s)) << line;
            EXPECT_EQ(p.a_within, 0) << line;
        }
    }
}

TEST(SinprobeCommandLine, IgnoresArguments) {
    const program_result result = run_program(program_path("sinprobe"), {"-h", "extra"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(lines_of(result.out).size(), 80u);
}

TEST(SinprobeCommandLine, WriteFailureIsReported) {
    const program_result result =
        run_program("/bin/sh", {"-c", "exec \"$0\" > /dev/full", program_path("sinprobe")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "sinprobe: cannot write standard output: No space left on device\n");
}

}  // namespace
