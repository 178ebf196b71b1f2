// The test program fpucheck.bin on the real simulator, and a real fpucheck
// run with both, checked against the floating-point unit's own functions.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "fpucheck/evaluation.h"
#include "fpucheck/report.h"
#include "fpucheck/tests/stand_in.h"
#include "isa/program_image.h"
#include "simulate/fpu/float_unit.h"
#include "testing/run_program.h"

namespace {

// Runs fpucheck.bin for one pair as fpucheck does and returns its words.
std::vector<uint32_t> run_test_program(const temp_dir& dir, uint32_t a, uint32_t b) {
    dir.write("input.bin", words_to_bytes({a, b}));
    program_result r =
        run_program(program_path("simulate"), {"fpucheck.bin", "input.bin", "output.bin"}, "a\n", dir.path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(dir.read("output.bin").size(), 32u);
    return bytes_to_words(dir.read("output.bin"));
}

// The layout that fpucheck.s documents.
std::vector<uint32_t> expected_words(uint32_t a, uint32_t b) {
    return {
        a, float_add(a, b), b, float_sub(a, b), float_mul(a, b), float_inv(a), float_sqrt(a), float_sqrt(b)};
}

TEST(TestProgram, WritesTheEightResultWords) {
    temp_dir dir;
    put_programs(dir);
    // 2 and 3; -1 and 1.
    EXPECT_EQ(run_test_program(dir, 0x40800000, 0x40C00000),
              (std::vector<uint32_t>{0x40800000, 0x41200000, 0x40C00000, 0xC0000000, 0x41400002, 0x3F7FFFF7,
                                     0x403504FC, 0x405DB3DC}));
    EXPECT_EQ(run_test_program(dir, 0xC0000000, 0x40000000),
              (std::vector<uint32_t>{0xC0000000, 0x00000000, 0x40000000, 0xC0800000, 0xC0000002, 0xBFFFFFF7,
                                     0xC0000000, 0x40000000}));
    std::mt19937 random(3);
    for (int i = 0; i < 10; ++i) {
        uint32_t a = static_cast<uint32_t>(random()), b = static_cast<uint32_t>(random());
        EXPECT_EQ(run_test_program(dir, a, b), expected_words(a, b)) << std::hex << a << " " << b;
    }
}

TEST(TestProgram, RunsEveryPairOfItsInput) {
    temp_dir dir;
    put_programs(dir);
    std::mt19937 random(5);
    std::vector<uint32_t> operands, expected;
    for (int i = 0; i < 300; ++i) {
        uint32_t a = static_cast<uint32_t>(random()), b = static_cast<uint32_t>(random());
        operands.insert(operands.end(), {a, b});
        std::vector<uint32_t> words = expected_words(a, b);
        expected.insert(expected.end(), words.begin(), words.end());
    }
    // A pair cut short at the end writes nothing.
    operands.push_back(0x40000000);
    dir.write("input.bin", words_to_bytes(operands));
    program_result r =
        run_program(program_path("simulate"), {"fpucheck.bin", "input.bin", "output.bin"}, "a\n", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(bytes_to_words(dir.read("output.bin")), expected);
}

TEST(TestProgram, EndsAtItsEndOfInputWhenTheConsoleGoesOn) {
    // Answered 'b', the run goes on from the end-of-input message: the
    // program ends with a jump to itself, and the statistics follow.
    temp_dir dir;
    put_programs(dir);
    dir.write("input.bin", words_to_bytes({0x40800000, 0x40C00000}));
    program_result r =
        run_program(program_path("simulate"), {"fpucheck.bin", "input.bin", "output.bin"}, "b\n", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("TOTAL"), std::string::npos) << r.out;
    EXPECT_EQ(bytes_to_words(dir.read("output.bin")), expected_words(0x40800000, 0x40C00000));
}

TEST(TestProgram, ShortInputEndsTheRunWithoutResults) {
    temp_dir dir;
    put_programs(dir);
    dir.write("input.bin", words_to_bytes({0x40000000}));
    program_result r =
        run_program(program_path("simulate"), {"fpucheck.bin", "input.bin", "output.bin"}, "a\n", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Message: USB exception detected\n"), std::string::npos);
    EXPECT_EQ(dir.read("output.bin"), "");
}

// A word from the fields that the report prints at `at`: sign, exponent and
// fraction in hexadecimal.
bool scan_word(const std::string& line, size_t at, uint32_t& word) {
    unsigned long sign, exponent, fraction;
    if (at >= line.size() || std::sscanf(line.c_str() + at, "%lx %lx %lx", &sign, &exponent, &fraction) != 3)
        return false;
    word = static_cast<uint32_t>(sign << 31 | exponent << 23 | fraction);
    return true;
}

struct printed_block {
    std::string text;
    uint32_t a = 0, b = 0, r = 0;  // the operands and the result word shown
};

// Cuts a report into its blocks and reads the words from each.
std::vector<printed_block> split_report(const std::string& report) {
    const std::string separator = std::string(72, '=') + "\n";
    std::vector<printed_block> blocks;
    for (size_t at = report.find(separator); at != std::string::npos;) {
        size_t next = report.find(separator, at + 1);
        printed_block block;
        block.text = report.substr(at, next == std::string::npos ? std::string::npos : next - at);
        std::istringstream lines(block.text.substr(separator.size()));
        std::string term, add;
        std::getline(lines, term);
        std::getline(lines, add);
        EXPECT_EQ(term.substr(0, 8), "term  : ");
        EXPECT_EQ(add.substr(0, 8), "add   : ");
        EXPECT_TRUE(scan_word(term, 8, block.a) && scan_word(term, term.find(") , ") + 4, block.b) &&
                    scan_word(add, 8, block.r))
            << block.text;
        blocks.push_back(block);
        at = next;
    }
    return blocks;
}

TEST(RealRun, ReportAgreesWithARecomputation) {
    temp_dir dir;
    put_programs(dir);
    program_result r = under_timeout(dir, {"3", (dir / "fpucheck").string()});
    // The adder truncates, so its error stays below one unit and the run
    // goes on until the signal; a stop would have to be the last block.
    ASSERT_TRUE(r.status == 124 || r.status == 0) << r.status << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.substr(0, title.size()), title);

    std::vector<printed_block> blocks = split_report(r.out);
    ASSERT_GE(blocks.size(), 2u) << r.out;
    std::string recomputed = title;
    error_records records;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const printed_block& block = blocks[i];
        EXPECT_EQ(block.r, float_add(block.a, block.b)) << block.text;
        pair_verdict v = evaluate_result(records, operation::add, block.a, block.b, block.r);
        EXPECT_NE(v.outcome, record_outcome::none) << block.text;
        EXPECT_EQ(v.outcome == record_outcome::stop, i + 1 == blocks.size() && r.status == 0) << block.text;
        recomputed += v.block;
    }
    EXPECT_EQ(r.out, recomputed);
}

}  // namespace
