// fpcalc through the real binary: results against the words the unit is
// known to give, decoding, the steps, the host's result, and mistakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fpcalc/calculation.h"
#include "testing/run_program.h"

namespace {

program_result fpcalc(const std::vector<std::string>& args) {
    return run_program(program_path("fpcalc"), args);
}

TEST(Fpcalc, ComputesWhatTheUnitGives) {
    struct case_ {
        std::vector<std::string> args;
        std::string out;
    };
    for (const case_& c : {
             case_{{"fadd", "1.5", "0.5"}, "0x40800000  2\n"},
             case_{{"FADD", "0x40000001", "0x40000000"}, "0x40800000  2\n"},  // truncated, not rounded
             case_{{"fsub", "0x40000000", "0x34C00000"}, "0x3FFFFFFE  0.9999999\n"},
             case_{{"fsub", "-1.5", "2"}, "0xC0E00000  -3.5\n"},
             case_{{"fadd", "0x7FFFFFFF", "0x7FFFFFFF"}, "0x00000000  0\n"},  // overflow gives zero
             case_{{"fmul", "1", "1"}, "0x40000002  1.0000003\n"},
             case_{{"fmul", "0x7F800000", "0x40000000"}, "0x7F800002  1.7014123e+38\n"},
             case_{{"finv", "1"}, "0x3FFFFFF7  0.9999995\n"},
             case_{{"finv", "0x007FFFFF"}, "0x7FC02002  2.5537798e+38\n"},
             case_{{"fsqrt", "2"}, "0x403504FC  1.4142147\n"},
             case_{{"fsqrt", "-2"}, "0xC03504FC  -1.4142147\n"},
             case_{{"sin", "1"}, "0x3FD76AA4  0.841471\n"},
             case_{{"cos", "0"}, "0x40000000  1\n"},
             case_{{"atan", "1"}, "0x3FC90FDB  0.7853982\n"},
         }) {
        program_result r = fpcalc(c.args);
        EXPECT_EQ(r.status, 0) << c.args[0] << " " << c.args[1] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.err, "");
    }
}

TEST(Fpcalc, DecodesAWord) {
    program_result r = fpcalc({"0x40490FDB"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "word     : 0x40490FDB\n"
              "sign     : 0\n"
              "exponent : 128 (0x80)\n"
              "fraction : 0x490FDB\n"
              "mantissa : 0xC90FDB (the fraction with the hidden one)\n"
              "value    : 1.5707964\n"
              "class    : normal\n");
    struct case_ {
        std::string word, value, class_;
    };
    for (
        const case_& c : {
            case_{"0x00000000", "0", "zero"},
            case_{"0x80000000", "0 (negative zero)", "negative zero (read as zero; the unit never gives it)"},
            case_{
                "0x00000001", "0 (exponent 0)",
                "exponent 0 with a fraction: zero to FMUL, FSQRT and in decimal; FADD, FSUB and FINV take the "
                "bare fraction as the significand"},
            case_{"0x00800000", "5.877472e-39", "normal, the smallest exponent"},
            case_{"0xFFFFFFFF", "-340282346638528859811704183484516925440",  // only the exact value gives it
                  "normal, the largest exponent (as an IEEE single these bits are an infinity or a NaN)"},
            case_{"-0.75", "-0.75", "normal"},  // a decimal is decoded as its word, after --
        }) {
        r = fpcalc({"--", c.word});
        EXPECT_EQ(r.status, 0) << c.word;
        EXPECT_NE(r.out.find("value    : " + c.value + "\n"), std::string::npos) << c.word << "\n" << r.out;
        EXPECT_NE(r.out.find("class    : " + c.class_ + "\n"), std::string::npos) << c.word << "\n" << r.out;
    }
}

TEST(Fpcalc, ShowsTheStepsAndTheHostsResult) {
    program_result r = fpcalc({"-v", "fadd", "0x40000001", "0x40000000"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.out,
        "a        : 0x40000001  sign 0  exponent 128  mantissa 0x800001  1.0000002\n"
        "b        : 0x40000000  sign 0  exponent 128  mantissa 0x800000  1\n"
        "exact    : 2.0000001192092896  sign 0  exponent 129  mantissa 0x800000  dropped 0.5 of a unit\n"
        "result   : 0x40800000  sign 0  exponent 129  mantissa 0x800000  2\n");
    r = fpcalc({"-v", "fmul", "0x7F800000", "0x40800000"});
    EXPECT_NE(
        r.out.find("exponent 256  mantissa 0x800000  dropped 0 of a unit  (beyond the largest exponent: the "
                   "unit gives 0)\n"),
        std::string::npos)
        << r.out;
    r = fpcalc({"--host", "finv", "3"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "unit     : 0x3F2AAAA5  0.33333318\n"
              "host     : 0x3F2AAAAB  0.33333336  (IEEE single 0x3EAAAAAB)\n"
              "diff     : -6 units in the last place of the host's result\n");
    r = fpcalc({"--host", "finv", "0"});
    EXPECT_EQ(r.out, "unit     : 0x00000000  0\nhost     : inf (IEEE single)\n");
}

TEST(Fpcalc, MistakesAreNamed) {
    struct case_ {
        std::vector<std::string> args;
        std::string message;
    };
    for (const case_& c : {
             case_{{}, "missing operation or word"},
             case_{{"fadd", "1"}, "fadd takes two operands, not 1"},
             case_{{"finv", "1", "2"}, "finv takes one operand, not 2"},
             case_{{"fdiv", "1", "2"}, "unknown operation 'fdiv'"},
             case_{{"fadd", "1", "0x123456789"},
                   "'0x123456789' is not a word: 0x and one to eight hex digits"},
             case_{{"fadd", "1", "1e39"}, "'1e39': float 1e39 out of range"},
             case_{{"fadd", "1", "1.5x"}, "'1.5x': malformed float '1.5x'"},
             case_{{"banana"}, "'banana' is neither an operation nor a word"},
             case_{{"--bogus"}, "unknown option '--bogus'"},
         }) {
        program_result r = fpcalc(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "fpcalc: " + c.message + "\nTry 'fpcalc --help' for more information.\n");
    }
    program_result r = fpcalc({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--verbose", "--host", "--help", "--version"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    EXPECT_EQ(fpcalc({"--version"}).out.rfind("fpcalc ", 0), 0u);
}

}  // namespace
