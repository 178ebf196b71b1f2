// The test vectors of a hardware FPU's testbench and the results it gives
// back: the line format, the edge cases, and --vectors and --check-results
// through the real binary.
#include "fpucheck/test_vectors.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "fpucheck/edge_cases.h"
#include "fpucheck/mersenne_twister.h"
#include "fpucheck/tests/stand_in.h"
#include "fpucheck/unit_operations.h"
#include "isa/codes.h"

namespace {

struct model_environment : testing::Environment {
    void SetUp() override { start_unit_model(); }
};
const auto* const model = testing::AddGlobalTestEnvironment(new model_environment);

TEST(VectorLine, ReadsWhatATestbenchWrites) {
    struct case_ {
        std::string line;
        line_kind kind;
        std::string error;  // or the vector's words in hex
    };
    // clang-format off
    for (const case_& c : {
             case_{"00000020 40000000 3F800000 40400000", line_kind::vector, "20 40000000 3f800000 40400000"},
             case_{"20\t40000000  3f800000 40400000 // Verilog's %h is lower case\r", line_kind::vector,
                   "20 40000000 3f800000 40400000"},
             case_{"38 0 0 0", line_kind::vector, "38 0 0 0"},
             case_{"", line_kind::skipped, ""},
             case_{"   \r", line_kind::skipped, ""},
             case_{"// fpucheck --vectors: seed 1", line_kind::skipped, ""},
             case_{"20 1 2", line_kind::malformed, "four hex words wanted (function code, a, b, result), got 3"},
             case_{"20 1 2 3 4", line_kind::malformed, "more than four words: '4'"},
             case_{"20 1 2 0x3", line_kind::malformed, "not a hex word: '0x3'"},
             case_{"20 1 2 xxxxxxxx", line_kind::malformed, "not a hex word: 'xxxxxxxx'"},
             case_{"20 1 2 123456789", line_kind::malformed, "more than eight hex digits: '123456789'"},
             case_{"20 1 2 \x01\xff", line_kind::malformed, "not a hex word: '\\x01\\xFF'"},
             case_{"00000000 1 2 3", line_kind::malformed,
                   "function code 00000000 is no operation of the floating-point unit"},
             case_{"5 1 2 3", line_kind::malformed,
                   "function code 00000005 is no operation of the floating-point unit"},
         }) {
        // clang-format on
        test_vector v{};
        std::string error;
        line_kind kind = read_vector_line(c.line, v, error);
        EXPECT_EQ(kind, c.kind) << c.line;
        if (kind == line_kind::malformed) {
            EXPECT_EQ(error, c.error) << c.line;
        }
        if (kind == line_kind::vector) {
            std::ostringstream words;
            words << std::hex << v.function_code << " " << v.a << " " << v.b << " " << v.result;
            EXPECT_EQ(words.str(), c.error) << c.line;
        }
    }
    EXPECT_EQ(vector_line({function_code::FADD, 0x40000000, 0x3F800000, 0x40400000}),
              "00000020 40000000 3F800000 40400000\n");
}

TEST(EdgeCases, EachOperationHasItsClassesOnce) {
    struct case_ {
        const char* op;
        std::vector<operand_pair> wanted;  // a few of each class
    };
    // clang-format off
    for (const case_& c : {
             case_{"fadd", {{0x80000000, 0x80000000}, {0x7FFFFFFF, 0x7FFFFFFF},     // zeros, overflow
                            {0x40000000, 0x34800000}, {0x40000000, 0x34000000},     // d = 23 and 24
                            {0x40000000, 0xC0000000}, {0x40000001, 0xC0000000},     // cancellation
                            {0x407FFFFF, 0x407FFFFF}, {0x00800001, 0x80800000}}},   // carry, underflow
             case_{"fmul", {{0x7F800000, 0x40000000}, {0x7F800000, 0xC0800000},     // exponent 255, overflow
                            {0x3F800000, 0x00800000}, {0x00000001, 0x40000000},     // underflow, exponent 0
                            {0x40000000, 0xC0000000}, {0x403504F3, 0x403504F3}}},   // halves, product near 2
             case_{"finv", {{0x40000000, 0}, {0x40003FFF, 0}, {0x407FC000, 0}, {0x7F800000, 0}, {0x007FFFFF, 0}}},
             case_{"fsqrt", {{0x40000000, 0}, {0x40807FFF, 0}, {0x80000000, 0}, {0x7FFFFFFF, 0}}},
             case_{"sin", {{0x3FC90FDB, 0}, {0x3FC90FDA, 0}, {0x41000000, 0}, {0xC0C90FDB, 0}, {0x7FC00000, 0}}},
             case_{"atan", {{0x40000000, 0}, {0xBFFFFFFF, 0}, {0xFF800000, 0}}},
         }) {
        // clang-format on
        const unit_operation& op = *unit_operation_named(c.op);
        std::vector<operand_pair> cases = edge_cases(op);
        std::set<std::pair<uint32_t, uint32_t>> seen;
        for (operand_pair p : cases) {
            EXPECT_TRUE(seen.insert({p.a, p.b}).second) << c.op << " has a pair twice";
            if (op.operands == 1) {
                EXPECT_EQ(p.b, 0u) << c.op;
            }
        }
        for (operand_pair p : c.wanted)
            EXPECT_TRUE(seen.count({p.a, p.b})) << c.op << std::hex << " lacks " << p.a << " " << p.b;
    }
    // Every seed interval of FINV (9 fraction bits) and of FSQRT (8, at both
    // parities of the exponent) has both its ends among the cases.
    for (auto [op, bits] : {std::pair{"finv", 9}, std::pair{"fsqrt", 8}}) {
        std::set<uint32_t> ends;
        for (operand_pair p : edge_cases(*unit_operation_named(op)))
            if ((p.a >> 23) == 128) ends.insert(p.a & 0x7FFFFF);
        for (uint32_t k = 0; k < (1u << bits); ++k) {
            uint32_t width = 1u << (23 - bits);
            EXPECT_TRUE(ends.count(k * width) && ends.count(k * width + width - 1))
                << op << " interval " << k;
        }
    }
}

program_result fpucheck_in(const temp_dir& dir, const std::vector<std::string>& args) {
    return run_program(program_path("fpucheck"), args, "", dir.path());
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Vectors, AreTheModelsAndRepeatBySeed) {
    temp_dir dir;
    program_result r =
        fpucheck_in(dir, {"--vectors", "v.txt", "--op", "fmul,fadd,cos", "--pairs", "300", "--seed", "7"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "fpucheck: seed 7\n");
    std::vector<std::string> lines = lines_of(dir.read("v.txt"));
    ASSERT_GT(lines.size(), 2u);
    size_t edges[3] = {edge_cases(*unit_operation_named("fadd")).size(),
                       edge_cases(*unit_operation_named("fmul")).size(),
                       edge_cases(*unit_operation_named("cos")).size()};
    size_t count = edges[0] + edges[1] + edges[2] + 3 * 300;
    EXPECT_EQ(lines[0], "// fpucheck --vectors: seed 7, operations fadd fmul cos, " + std::to_string(count) +
                            " vectors (per operation its edge cases, then 300 random pairs)");
    EXPECT_EQ(lines[1].rfind("// ", 0), 0u);
    ASSERT_EQ(lines.size(), count + 2);
    // In the order of the table: each operation's edge cases, then the
    // random pairs, the same for each, drawn as a test run draws them.
    size_t at = 2;
    for (const char* name : {"fadd", "fmul", "cos"}) {
        const unit_operation& op = *unit_operation_named(name);
        std::vector<operand_pair> pairs = edge_cases(op);
        mtsrand(7);
        for (int i = 0; i < 300; ++i) pairs.push_back(draw_pair());
        for (operand_pair p : pairs) {
            uint32_t b = op.operands == 2 ? p.b : 0;
            ASSERT_EQ(lines[at] + "\n", vector_line({op.function_code, p.a, b, op.result(p.a, b)}))
                << name << " line " << at + 1;
            ++at;
        }
    }
    // The same seed gives the same file; another seed other random pairs.
    ASSERT_EQ(fpucheck_in(dir, {"--vectors", "again.txt", "--op", "fadd,fmul,cos", "--pairs=300", "--seed=7"})
                  .status,
              0);
    EXPECT_EQ(dir.read("again.txt"), dir.read("v.txt"));
    ASSERT_EQ(fpucheck_in(dir, {"--vectors", "other.txt", "--op", "fadd,fmul,cos", "--pairs=300", "--seed=8"})
                  .status,
              0);
    std::vector<std::string> other = lines_of(dir.read("other.txt"));
    ASSERT_EQ(other.size(), lines.size());
    EXPECT_TRUE(
        std::equal(lines.begin() + 2, lines.begin() + 2 + static_cast<long>(edges[0]), other.begin() + 2));
    EXPECT_NE(other[2 + edges[0]], lines[2 + edges[0]]);
}

TEST(Vectors, TheirOwnResultsAgreeAndAPlantedMismatchIsReported) {
    temp_dir dir;
    ASSERT_EQ(fpucheck_in(dir, {"--vectors", "v.txt", "--op", "all", "--pairs", "50", "--seed", "3"}).status,
              0);
    program_result r = fpucheck_in(dir, {"--check-results", "v.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(summary_value(r.out, "differing"), "0");
    EXPECT_EQ(summary_value(r.out, "sqrt checked"),
              std::to_string(edge_cases(*unit_operation_named("fsqrt")).size() + 50));
    EXPECT_EQ(r.out.find("===="), std::string::npos);

    // The board got 1.5 + 0.5 one unit too large, on the fourth line.
    std::string results = dir.read("v.txt");
    results.insert(results.find('\n', results.find('\n') + 1) + 1,
                   "// from the board\n00000020 40400000 3F800000 40800001\n");
    dir.write("r.txt", results);
    r = fpucheck_in(dir, {"--check-results", "r.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, r.out.find("----")),
              std::string(72, '=') +
                  "\n"
                  "line  : 4\n"
                  "term  : 0 80 400000 ( 1.500000e+00) , 0 7f 000000 ( 5.000000e-01)\n"
                  "add   : 0 81 000001 ( 2.000000e+00) , 0 81 000000 ( 2.000000e+00)\n"
                  "                 2.384186e-07 /  2.384186e-07 (100.000000%) \n");
    EXPECT_EQ(summary_value(r.out, "file"), "r.txt");
    EXPECT_EQ(summary_value(r.out, "add differing"), "1");
    EXPECT_EQ(summary_value(r.out, "differing"), "1");
}

TEST(CheckResults, FilesThatCannotBeCheckedAreNamed) {
    struct case_ {
        std::string contents, message;
    };
    for (const case_& c : {
             case_{"20 40000000 40000000 40800000\n\n20 1 2\n",
                   "fpucheck: r.txt:3: four hex words wanted "
                   "(function code, a, b, result), got 3\n"},
             case_{"1c 1 2 3\n",
                   "fpucheck: r.txt:1: function code 0000001C is no operation of the "
                   "floating-point unit\n"},
             case_{"20 1 2 3 " + std::string(5000, ' ') + "\n",
                   "fpucheck: r.txt:1: longer than 4096 characters\n"},
             case_{"// only a header\n", "fpucheck: r.txt holds no results\n"},
         }) {
        temp_dir dir;
        dir.write("r.txt", c.contents);
        program_result r = fpucheck_in(dir, {"--check-results", "r.txt"});
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
    temp_dir dir;
    program_result r = fpucheck_in(dir, {"--check-results", "missing.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "fpucheck: cannot read missing.txt: No such file or directory\n");
}

TEST(Vectors, OptionsOfOtherModesAreRefused) {
    struct case_ {
        std::vector<std::string> args;
        std::string message;
    };
    for (const case_& c : {
             case_{{"--vectors", "v.txt", "--jobs", "2"}, "fpucheck: --jobs does not go with --vectors\n"},
             case_{{"--check-results", "r.txt", "--op", "fadd"},
                   "fpucheck: --op does not go with --check-results\n"},
             case_{{"--vectors", "v.txt", "--check-results", "r.txt"},
                   "fpucheck: --vectors does not go with --check-results\n"},
             case_{
                 {"--vectors", "v.txt", "--op", "fdiv"},
                 "fpucheck: --op wants fadd, fsub, fmul, finv, fsqrt, sin, cos, atan, a list of them or all: "
                 "'fdiv'\n"},
             case_{{"--op", "sin", "--pairs", "3"},
                   "fpucheck: --op wants fadd, fsub, fmul, finv, fsqrt, a list of them or all: 'sin'\n"},
         }) {
        temp_dir dir;
        program_result r = fpucheck_in(dir, c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, c.message + "Try 'fpucheck --help' for more information.\n");
        EXPECT_TRUE(dir.entries().empty()) << c.message;
    }
}

}  // namespace
