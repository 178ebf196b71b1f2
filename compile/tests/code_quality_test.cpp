// What the compiled code costs, counted by the simulator's statistics
// table: the same loop run 1,000 and 2,000 times, so that the difference
// is what one round costs. Variables stay in registers through a loop and
// across calls; constants are folded before the program runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "compile/tests/compiled_run.h"

namespace {

// The count of `row` in a statistics table: "LOAD  :   4091  COS   :   0".
int64_t count(const std::string& table, const std::string& row) {
    std::istringstream words(table);
    for (std::string word, colon, number; words >> word;)
        if (word == row && words >> colon >> number && colon == ":") return std::stoll(number);
    return -1;
}

struct round_cost {
    int64_t total, loads, stores, calls;
};

// What one round of the loop in `source` (with ROUNDS for its count) costs.
round_cost per_round(const std::string& source) {
    std::string tables[2];
    for (int i = 0; i < 2; i++) {
        temp_dir dir;
        const std::string rounds = i == 0 ? "1000" : "2000";
        compiled_run r = compile_and_run(dir, "#define ROUNDS " + rounds + "\n" + source);
        EXPECT_EQ(r.compiled.status, 0) << r.compiled.err;
        tables[i] = r.run.out;
    }
    auto difference = [&](const char* row) { return (count(tables[1], row) - count(tables[0], row)) / 1000; };
    return {difference("TOTAL"), difference("LOAD"), difference("STORE"), difference("JAL")};
}

TEST(CodeQuality, ALoopKeepsItsVariablesInRegisters) {
    // The sum, the index and the bound in registers: a round is the
    // element's LOAD, the ADD, the index's ADDI and the branch back.
    const round_cost c = per_round(
        "int values[2000];\n"
        "int main(void) {\n"
        "    int sum = 0;\n"
        "    for (int i = 0; i < ROUNDS; i++) sum += values[i];\n"
        "    return sum;\n"
        "}\n");
    EXPECT_EQ(c.loads, 1);
    EXPECT_EQ(c.stores, 0);
    EXPECT_EQ(c.total, 4);
}

TEST(CodeQuality, ValuesLiveAcrossCallsInSavedRegisters) {
    // step is no static function, so it is called, not inlined: the loop's
    // count and sum wait in saved registers, and nothing goes to memory
    // around the call.
    const round_cost c = per_round(
        "int step(int x) { return x + 3; }\n"
        "int main(void) {\n"
        "    int sum = 0;\n"
        "    for (int i = 0; i < ROUNDS; i++) sum = step(sum) + i;\n"
        "    return sum;\n"
        "}\n");
    EXPECT_EQ(c.loads, 0);
    EXPECT_EQ(c.stores, 0);
    EXPECT_EQ(c.calls, 1);
    EXPECT_LE(c.total, 8);
}

TEST(CodeQuality, SmallStaticFunctionsAndStructsCostNothingExtra) {
    // A small static function is inlined, a struct without its address
    // taken lives in registers: the round costs what the same code written
    // out in main would.
    const round_cost c = per_round(
        "struct pair { int a, b; };\n"
        "static struct pair swapped(struct pair p) { struct pair q = {p.b, p.a}; return q; }\n"
        "int main(void) {\n"
        "    struct pair p = {1, 2};\n"
        "    for (int i = 0; i < ROUNDS; i++) p = swapped(p);\n"
        "    return p.a;\n"
        "}\n");
    EXPECT_EQ(c.loads, 0);
    EXPECT_EQ(c.stores, 0);
    EXPECT_EQ(c.calls, 0);
}

TEST(CodeQuality, ConstantsAreFoldedAndMultipliedByShifts) {
    temp_dir dir;
    compiled_run r = compile_and_run(dir,
                                     "int n = 5;\n"
                                     "int main(void) { return (3 * 4 + 5) * n * 8 + n * 10 + n / 4; }\n");
    ASSERT_EQ(r.compiled.status, 0) << r.compiled.err;
    // No call of the library's mul or div: 17 is folded, *8 a shift, *10 two
    // shifts and an addition, /4 a shift with the sign's correction.
    EXPECT_EQ(count(r.run.out, "JAL"), 1) << "main's own call only";
    program_result debug =
        run_program(program_path("simulate"), engine_args({"-d", "prog.bin", "input", "out"}),
                    "continue\nprint r1\n", dir.path());
    EXPECT_NE(debug.out.find("r1 = 0x000002DB  signed 731"), std::string::npos) << debug.out;
}

}  // namespace
