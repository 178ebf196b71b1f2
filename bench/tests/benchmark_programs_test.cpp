// The statistics table of every benchmark program is fixed by the program:
// a faster simulator must count exactly as before, on every engine.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testing/pinned.h"
#include "testing/run_program.h"

namespace {

struct benchmark_case {
    const char* program;
    uint32_t iterations;
};

class BenchmarkProgram : public ::testing::TestWithParam<benchmark_case> {};

TEST_P(BenchmarkProgram, StatisticsTableIsPinned) {
    const benchmark_case& c = GetParam();
    temp_dir dir;
    dir.write("count.in", words_to_bytes({c.iterations}));
    std::istringstream names(SIMULATE_ENGINE_NAMES);
    for (std::string name; names >> name;) {
        const std::string engine = "--engine=" + name;
        program_result r = run_program(
            program_path("simulate"),
            {engine, std::string(BENCH_IMAGE_DIR "/") + c.program + ".bin", "count.in", "out.bin"}, "",
            dir.path());
        EXPECT_EQ(r.status, 0) << engine;
        EXPECT_EQ(r.err, "") << engine;
        EXPECT_EQ(r.out,
                  pinned_text(std::string(BENCH_SOURCE_DIR "/expected/") + c.program + ".stats", r.out))
            << engine;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, BenchmarkProgram,
                         ::testing::Values(benchmark_case{"integer_mix", 1000},
                                           benchmark_case{"memory_mix", 2}, benchmark_case{"float_mix", 1000},
                                           benchmark_case{"sincos_mix", 1000}),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
