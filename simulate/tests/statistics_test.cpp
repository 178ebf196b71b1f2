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
#include "testing/pinned.h"
#include "testing/run_program.h"

namespace {

// The whole table, byte for byte, pinned in statistics_table.txt.
TEST(StatisticsTable, PinnedForAOneInstructionImage) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({0xE000FFFF}));
    dir.write("in.bin", "");
    program_result r = run_program(program_path("simulate"),
                                   simulate_args({"image.bin", "in.bin", "out.bin"}), "", dir.path());
    EXPECT_EQ(r.out, pinned_text(SIMULATE_TESTS_DIR "/statistics_table.txt", r.out));
    EXPECT_NE(r.out.find("JAL   :                      1  "), std::string::npos);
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
