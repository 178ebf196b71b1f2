// What the translating engine adds to the block engine's contract: its code
// memory is never writable and executable at once, and it starts over when
// it fills, the machine still the reference engine's to the last counter.
#include <gtest/gtest.h>

#if SIMULATE_JIT

#include <fstream>
#include <sstream>
#include <string>

#include "simulate/engines/engine.h"
#include "simulate/engines/jit_translator.h"
#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"
#include "testing/engine_comparison.h"

namespace {

// These test the translating engine itself, whichever engine the run tests.
class TranslatedCode : public ::testing::Test {
protected:
    void SetUp() override {
        if (tested_engine() != default_engine()) GTEST_SKIP() << "run with the default engine's tests";
    }
};

// The mappings of this process that are writable and executable at once.
std::string writable_and_executable_mappings() {
    std::ifstream maps("/proc/self/maps");
    std::string found;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions;
        fields >> range >> permissions;
        if (permissions.find('w') != std::string::npos && permissions.find('x') != std::string::npos)
            found += line + "\n";
    }
    return found;
}

TEST_F(TranslatedCode, IsNeverWritableAndExecutable) {
    reset_machine();
    load_assembly(R"(
        ADDI r5, r0, 100
loop:   ADDI r6, r6, 3
        STORE r6, data(r0)
        ADDI r5, r5, -1
        BNEI r5, 0, loop
end:    JAL r0, end
data:   .word 0
)");
    uint64_t unlimited = no_limit;
    EXPECT_EQ(execute(engine_kind::jit, unlimited), stop_reason::ended);
    EXPECT_EQ(reg[6], 300u);
    EXPECT_EQ(writable_and_executable_mappings(), "");
    reset_machine();
}

// A program that rewrites a routine of `loads` LOADs (and a JR) again and
// again, its first load's offset one more each time, and calls each version
// `runs` times; r8 counts the versions down from twice `half_versions`.
std::string rewriting_program(int half_versions, int runs, int loads) {
    std::string routine;
    for (int i = 0; i < loads; ++i) routine += "        LOAD r1, " + std::to_string(i) + "(r2)\n";
    return assembled_image("        ADDI r8, r0, " + std::to_string(half_versions) + R"(
        ADD r8, r8, r8              ; versions
        LOAD r7, routine(r0)
outer:  ADDI r6, r0, )" + std::to_string(runs) +
                           R"(
inner:  JAL r63, routine
        ADDI r6, r6, -1
        BNEI r6, 0, inner
        ADDI r7, r7, 1              ; the next version
        STORE r7, routine(r0)
        ADDI r8, r8, -1
        BNEI r8, 0, outer
end:    JAL r0, end
routine:
)" + routine + R"(
        JR r63, 0
)");
}

// A routine of one whole block, rewritten 40,000 times and each version run
// twenty times, often enough to be worth its translation: the translations
// of the versions fill code memory, which starts over, more than once.
TEST_F(TranslatedCode, StartsOverWhenItsMemoryFills) {
    comparison_input input;
    input.image = rewriting_program(20000, 20, 32);
    input.limit = 40'000'000;
    const uint64_t fills = code_memory_fills();
    EXPECT_EQ(engines_differ(input, std::vector{engine_kind::jit, engine_kind::reference}), "");
    EXPECT_GE(code_memory_fills(), fills + 1);
}

// A routine rewritten after every ten runs: after its first translation is
// lost it waits longer than a version lives, and runs untranslated (it was
// translated anew for two runs of every version).
TEST_F(TranslatedCode, CodeRewrittenSoonRunsUntranslated) {
    comparison_input input;
    input.image = rewriting_program(1000, 10, 2);
    const uint64_t made = translations_made();
    EXPECT_EQ(engines_differ(input, std::vector{engine_kind::jit, engine_kind::reference}), "");
    EXPECT_LT(translations_made() - made, 20u);
}

}  // namespace

#endif
