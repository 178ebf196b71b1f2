// The RTL FPU against the model, through the flow a hardware team runs:
// fpucheck --vectors, the testbench on a Verilog simulator, fpucheck
// --check-results. On Verilator every structured vector and 100,000 random
// pairs per operation; on Icarus Verilog a smaller set, for the faulty
// adder and to keep the testbench portable.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fpucheck/tests/summary_lines.h"
#include "testing/run_program.h"

namespace {

struct flow {
    program_result testbench, check;
};

// Writes the vectors of FADD, FSUB and FMUL with `pairs` random pairs each,
// runs `testbench` (its program and arguments before the files) on them and
// checks its results.
flow run_flow(const temp_dir& dir, const std::string& pairs, std::vector<std::string> testbench) {
    program_result vectors = run_program(
        program_path("fpucheck"),
        {"--vectors", "vectors.txt", "--op", "fadd,fsub,fmul", "--pairs", pairs, "--seed", "2026"}, "",
        dir.path());
    EXPECT_EQ(vectors.status, 0) << vectors.err;
    std::string program = testbench[0];
    testbench.erase(testbench.begin());
    testbench.insert(testbench.end(), {"+vectors=vectors.txt", "+results=results.txt"});
    flow f;
    f.testbench = run_program(program, testbench, "", dir.path());
    f.check = run_program(program_path("fpucheck"), {"--check-results", "results.txt"}, "", dir.path());
    return f;
}

// How many vectors of each operation the file holds.
std::string vectors_of(const temp_dir& dir, const std::string& code) {
    std::istringstream lines(dir.read("vectors.txt"));
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.rfind(code + " ", 0) == 0;
    return std::to_string(count);
}

TEST(RtlFpu, MatchesTheModelOnEveryVector) {
    temp_dir dir;
    flow f = run_flow(dir, "100000", {RTL_DIR "/fpu_tb"});
    ASSERT_EQ(f.testbench.status, 0) << f.testbench.out << f.testbench.err;
    EXPECT_EQ(f.check.status, 0) << f.check.out << f.check.err;
    EXPECT_EQ(f.check.out.find("===="), std::string::npos);
    EXPECT_EQ(summary_value(f.check.out, "differing"), "0");
    // Every vector was run and checked: 100,000 random pairs and the edge
    // cases of each operation.
    EXPECT_EQ(summary_value(f.check.out, "add checked"), vectors_of(dir, "00000020"));
    EXPECT_EQ(summary_value(f.check.out, "sub checked"), vectors_of(dir, "00000024"));
    EXPECT_EQ(summary_value(f.check.out, "mul checked"), vectors_of(dir, "00000028"));
    EXPECT_GT(std::stoi(vectors_of(dir, "00000020")), 100000);
}

TEST(RtlFpu, TheTestbenchRunsOnIcarusVerilogToo) {
    temp_dir dir;
    flow f = run_flow(dir, "1000", {VVP, "-n", RTL_DIR "/fpu_tb.vvp"});
    ASSERT_EQ(f.testbench.status, 0) << f.testbench.out << f.testbench.err;
    EXPECT_EQ(f.check.status, 0) << f.check.out << f.check.err;
    EXPECT_EQ(summary_value(f.check.out, "differing"), "0");
    EXPECT_EQ(summary_value(f.check.out, "results"),
              std::to_string(std::stoi(vectors_of(dir, "00000020")) + std::stoi(vectors_of(dir, "00000024")) +
                             std::stoi(vectors_of(dir, "00000028"))));
}

// The adder built with a bit of its alignment dropped: the same flow reports
// its wrong sums and differences, and no product.
TEST(RtlFpu, AFaultyAdderIsCaught) {
    temp_dir dir;
    flow f = run_flow(dir, "1000", {VVP, "-n", RTL_DIR "/fpu_tb_faulty.vvp"});
    ASSERT_EQ(f.testbench.status, 0) << f.testbench.out << f.testbench.err;
    EXPECT_EQ(f.check.status, 1);
    EXPECT_EQ(f.check.err, "");
    EXPECT_EQ(f.check.out.rfind(std::string(72, '=') + "\nline  : ", 0), 0u) << f.check.out.substr(0, 400);
    EXPECT_NE(f.check.out.find("\nadd   : "), std::string::npos);
    EXPECT_NE(f.check.out.find("\nsub   : "), std::string::npos);
    EXPECT_EQ(f.check.out.find("\nmul   : "), std::string::npos);
    EXPECT_GT(std::stoi(summary_value(f.check.out, "add differing")), 0);
    EXPECT_GT(std::stoi(summary_value(f.check.out, "sub differing")), 0);
    EXPECT_EQ(summary_value(f.check.out, "mul differing"), "0");
    // The report shows the fault as the flow's user sees it.
    std::cout << f.check.out.substr(0, f.check.out.find("====", 72)) << "...\n"
              << f.check.out.substr(f.check.out.find("CHECK SUMMARY"));
}

}  // namespace
