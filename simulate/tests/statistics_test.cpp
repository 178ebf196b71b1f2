// The statistics table and the two cache models.
#include "simulate/core/statistics.h"

#include <gtest/gtest.h>

#include "isa/instruction_words.h"
#include "simulate/core/console.h"
#include "simulate/engines/engine.h"
#include "simulate/engines/run.h"
#include "simulate/machine.h"
#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

namespace {

TEST(StatisticsTable, OneInstructionImageByteForByte) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({0xE000FFFF}));
    dir.write("in.bin", "");
    program_result r = run_program(program_path("simulate"),
                                   simulate_args({"image.bin", "in.bin", "out.bin"}), "", dir.path());
    const std::string blank(32, ' ');
    // clang-format off
    const std::string expected =
        "ADDI  :                      0  ADD   :                      0  \n"
        "CALC  :                      0  SIN   :                      0  \n"
        "LOAD  :                      0  COS   :                      0  \n"
        "STORE :                      0  ATAN  :                      0  \n"
        "BEI   :                      0  SUB   :                      0  \n"
        "BNEI  :                      0  SLL0  :                      0  \n"
        "BLI   :                      0  SLL1  :                      0  \n"
        "BGEI  :                      0  SLL2  :                      0  \n"
        "BE    :                      0  SLL3  :                      0  \n"
        "BNE   :                      0  SLL4  :                      0  \n"
        "BL    :                      0  SLL5  :                      0  \n"
        "BGE   :                      0  SLL6  :                      0  \n"
        "FBL   :                      0  SLL7  :                      0  \n"
        "FBLE  :                      0  SRR0  :                      0  \n"
        "JAL   :                      1  SRR1  :                      0  \n"
        "JR    :                      0  SRR2  :                      0  \n" +
        blank + "SRR3  :                      0  \n" + blank + "SRR4  :                      0  \n" +
        blank + "SRR5  :                      0  \n" + blank + "SRR6  :                      0  \n" +
        blank + "SRR7  :                      0  \n" + blank + "AND   :                      0  \n" +
        blank + "OR    :                      0  \n" + blank + "XOR   :                      0  \n" +
        blank + "XNOR  :                      0  \n" + blank + "GET   :                      0  \n" +
        blank + "PUT   :                      0  \n" + blank + "FADD  :                      0  \n" +
        blank + "FSUB  :                      0  \n" + blank + "FMUL  :                      0  \n" +
        blank + "FINV  :                      0  \n" + blank + "FSQRT :                      0  \n" +
        blank + blank + "\n"
        "TOTAL :                      1  \n"
        "FERR  :                      0  \n"
        "PFERR :                      0  \n"
        "LERR  :                      0  \n";
    // clang-format on
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
}

class CacheModel : public ::testing::Test {
protected:
    void SetUp() override { reset_machine(); }
    // Runs `words` from word 0 through the run loop, every stop answered 'b'
    // (run on freely).
    void run_words(const std::vector<uint32_t>& words, uint64_t budget = 100) {
        for (size_t i = 0; i < words.size(); ++i) mem[i] = words[i];
        std::string answers(budget, 'b');
        FILE* input = fmemopen(answers.data(), answers.size(), "r");
        console_input = input;
        testing::internal::CaptureStdout();
        run_end end = run(tested_engine(), budget);
        testing::internal::GetCapturedStdout();
        console_input = stdin;
        std::fclose(input);
        ASSERT_EQ(end, run_end::ended) << "the program did not end";
    }
};

TEST_F(CacheModel, StraightRunOfTenMissesNineTimes) {
    std::vector<uint32_t> words(9, encode::no_op);
    words.push_back(encode::end_of_run);
    run_words(words);
    EXPECT_EQ(fcache_count, 9);
    EXPECT_EQ(pfcache_count, 0);
}

TEST_F(CacheModel, JumpToLine0AndBackMissesBothWays) {
    run_words(assembled_words(R"(
start:  BNEI r1, 0, end
        ADDI r1, r1, 1
        JAL r0, far                 ; to address 4096, which shares line 0
end:    JAL r0, end
        .space 4092
far:    JAL r0, start
)"));
    // Misses: 1, 2 (sequential), 4096 (line 0 holds 0), 0 (line 0 holds 4096),
    // 3 (taken branch).
    EXPECT_EQ(fcache_count, 5);
    EXPECT_EQ(pfcache_count, 3);
    EXPECT_EQ(op_count[opcode::JAL], 3);
}

TEST_F(CacheModel, LoadMissesAndStoresRecord) {
    auto load = [](int32_t address) { return encode::load(1, address, 0); };
    auto store = [](int32_t address) { return encode::store(1, address, 0); };
    struct sequence {
        std::vector<uint32_t> accesses;
        int64_t misses;
    } cases[] = {
        {{load(0)}, 0},
        {{load(5), load(5)}, 1},
        {{load(5), load(4101), load(5)}, 3},
        {{store(7), load(7)}, 0},
    };
    for (const sequence& c : cases) {
        reset_machine();
        std::vector<uint32_t> words = c.accesses;
        words.push_back(encode::end_of_run);
        run_words(words);
        EXPECT_EQ(lcache_count, c.misses);
    }
}

TEST_F(CacheModel, UndefinedCodesCountUnderCalcOnly) {
    run_words({encode::undefined_function, encode::undefined_function, encode::undefined_function,
               encode::end_of_run});
    EXPECT_EQ(op_count[opcode::CALC], 3);
    EXPECT_EQ(fnct_count[function_code::first_undefined], 3);
}

}  // namespace
