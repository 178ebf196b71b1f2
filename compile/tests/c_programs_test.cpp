// The C test programs: each tests/programs/NAME.c compiled by the real
// compile, run on simulate (on the engine that SIMULATE_ENGINE names: CTest
// runs the suite once on each) with NAME.input as read_file where there is
// one, and its write_file compared with NAME.expected byte for byte. The
// programs that mean the same in the host's C are built by the host's
// compiler too (HOST_PROGRAM_DIR), and their output held to the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_program.h"

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> program_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PROGRAM_SOURCE_DIR))
        if (entry.path().extension() == ".c") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// simulate's arguments, on the engine that SIMULATE_ENGINE names.
std::vector<std::string> simulate_args(std::vector<std::string> args) {
    if (const char* engine = std::getenv("SIMULATE_ENGINE"))
        args.insert(args.begin(), std::string("--engine=") + engine);
    return args;
}

class CProgram : public testing::TestWithParam<std::string> {};

TEST_P(CProgram, WritesWhatItsExpectedFileHolds) {
    const fs::path source = fs::path(PROGRAM_SOURCE_DIR) / (GetParam() + ".c");
    const fs::path input = fs::path(PROGRAM_SOURCE_DIR) / (GetParam() + ".input");
    temp_dir dir;
    const program_result compiled =
        run_program(program_path("compile"), {source.string(), "-o", "program.bin"}, "", dir.path());
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_EQ(compiled.err, "");
    dir.write("empty", "");
    const std::string read_file = fs::exists(input) ? input.string() : "empty";
    // A program that reads to the end of read_file stops there in step mode: 'b' runs on.
    const program_result run =
        run_program(program_path("simulate"), simulate_args({"program.bin", read_file, "out"}),
                    std::string(64, 'b'), dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("TOTAL"), std::string::npos) << "the run did not end:\n"
                                                        << run.out.substr(0, 2000);
    EXPECT_EQ(dir.read("out"), file_text(fs::path(PROGRAM_SOURCE_DIR) / (GetParam() + ".expected")));
}

INSTANTIATE_TEST_SUITE_P(Programs, CProgram, testing::ValuesIn(program_names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Where the host's C means the same, its compiler's program writes the same.
TEST(CPrograms, HostCompilerAgrees) {
    int compared = 0;
    for (const std::string& name : program_names()) {
        const fs::path host = fs::path(HOST_PROGRAM_DIR) / name;
        if (!fs::exists(host)) continue;
        SCOPED_TRACE(name);
        const fs::path input = fs::path(PROGRAM_SOURCE_DIR) / (name + ".input");
        const program_result run = run_program(host.string(), {}, fs::exists(input) ? file_text(input) : "");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, file_text(fs::path(PROGRAM_SOURCE_DIR) / (name + ".expected")));
        ++compared;
    }
    EXPECT_GE(compared, 10);
}

}  // namespace
