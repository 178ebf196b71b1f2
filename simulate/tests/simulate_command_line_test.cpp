// simulate's command line, its files and the ways a run ends, through the
// real binary.
#include <gtest/gtest.h>

#include <filesystem>

#include "isa/instruction_words.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

namespace {

const std::string usage_line = "Usage: simulate execute_file read_file write_file\n";

program_result simulate(const temp_dir& dir, const std::vector<std::string>& args,
                        const std::string& input = "") {
    return run_program(program_path("simulate"), simulate_args(args), input, dir.path());
}

TEST(CommandLine, WrongArgumentCountPrintsUsageAndCreatesNothing) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({encode::end_of_run}));
    dir.write("in.bin", "");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"image.bin", "in.bin"}, {"image.bin", "in.bin", "out.bin", "extra"}}) {
        program_result r = simulate(dir, args);
        EXPECT_EQ(r.out, usage_line);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(dir.exists("out.bin"));
        EXPECT_FALSE(dir.exists("extra"));
    }
}

TEST(CommandLine, UnopenableInputLeavesWriteFileUntouched) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({encode::end_of_run}));
    dir.write("in.bin", "");
    dir.write("out.bin", "keep me");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"missing.bin", "in.bin", "out.bin"},
                                                 {"image.bin", "missing.bin", "out.bin"}}) {
        program_result r = simulate(dir, args);
        EXPECT_EQ(r.out, usage_line);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(dir.read("out.bin"), "keep me");
    }
}

TEST(CommandLine, UnopenableWriteFileIsAUsageError) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({encode::end_of_run}));
    dir.write("in.bin", "");
    program_result r = simulate(dir, {"image.bin", "in.bin", "no/such/dir/out.bin"});
    EXPECT_EQ(r.out, usage_line);
    EXPECT_EQ(r.status, 1);
}

TEST(CommandLine, NormalEndTruncatesWriteFileAndExitsZero) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({encode::end_of_run}));
    dir.write("in.bin", "");
    dir.write("out.bin", "old contents");
    program_result r = simulate(dir, {"image.bin", "in.bin", "out.bin"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("JAL   :                      1"), std::string::npos);
    EXPECT_EQ(dir.read("out.bin"), "");
}

// write_file that is one of the inputs, by any name, would be truncated
// before it is read: refused, and the file keeps its bytes. The same pipe or
// device named twice, or one file as both inputs, is fine.
TEST(CommandLine, WriteFileThatIsAnInputIsRefused) {
    temp_dir dir;
    const std::string image = words_to_bytes({encode::end_of_run});
    dir.write("image.bin", image);
    dir.write("data.txt", "data");
    std::filesystem::create_hard_link(dir / "data.txt", dir / "hard.txt");
    std::filesystem::create_symlink("image.bin", dir / "link.bin");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"image.bin", "data.txt", "image.bin"},
         "simulate: cannot write image.bin: it is the execute_file image.bin\n"},
        {{"image.bin", "data.txt", "data.txt"},
         "simulate: cannot write data.txt: it is the read_file data.txt\n"},
        {{"image.bin", "data.txt", "hard.txt"},
         "simulate: cannot write hard.txt: it is the read_file data.txt\n"},
        {{"image.bin", "data.txt", "link.bin"},
         "simulate: cannot write link.bin: it is the execute_file image.bin\n"},
        {{"./image.bin", "image.bin", "image.bin"},
         "simulate: cannot write image.bin: it is the execute_file ./image.bin\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[2]);
        program_result r = simulate(dir, c.args);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(dir.read("image.bin"), image);
        EXPECT_EQ(dir.read("data.txt"), "data");
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"image.bin", "/dev/null", "/dev/null"},
          {"image.bin", "image.bin", "out.bin"}}) {
        program_result r = simulate(dir, args);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("TOTAL"), std::string::npos);
    }
}

// The options come before the three files; every engine prints the same,
// under its name and the block engine under its older one too.
TEST(CommandLine, EngineOptionBeforeTheFiles) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({encode::addi(1, 0, 'x'), encode::put(2, 1), encode::end_of_run}));
    dir.write("in.bin", "");
    auto simulate_with = [&](const std::vector<std::string>& args) {
        return run_program(program_path("simulate"), args, "", dir.path());
    };
    program_result plain = simulate_with({"image.bin", "in.bin", "out.bin"});
    ASSERT_EQ(plain.status, 0);
    std::vector<std::vector<std::string>> command_lines = {
        {"--engine=fast", "image.bin", "in.bin", "out.bin"},
        {"--engine", "reference", "--", "image.bin", "in.bin", "out.bin"}};
    for (engine_kind engine : all_engines())
        command_lines.push_back(
            {std::string("--engine=") + engine_name(engine), "image.bin", "in.bin", "out.bin"});
    for (const std::vector<std::string>& args : command_lines) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        std::filesystem::remove(dir / "out.bin");
        program_result r = simulate_with(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, plain.out);
        EXPECT_EQ(dir.read("out.bin"), "x");
    }
}

// A wrong option or engine name is a wrong command line: the usage line,
// status 1, nothing created; standard error says what is wrong.
TEST(CommandLine, WrongOptionsPrintUsage) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({encode::end_of_run}));
    dir.write("in.bin", "");
    const struct {
        std::vector<std::string> args;
        std::string err;  // what standard error says is wrong
    } cases[] = {
        {{"--engine=slow", "image.bin", "in.bin", "out.bin"},
         std::string("simulate: unknown engine 'slow' (") + engine_names() + ")\n"},
        {{"--frobnicate", "image.bin", "in.bin", "out.bin"}, "simulate: unknown option '--frobnicate'\n"},
        {{"-x", "image.bin", "in.bin", "out.bin"}, "simulate: unknown option '-x'\n"},
        {{"image.bin", "in.bin", "out.bin", "--engine=fast"}, ""},  // options after the files: four files
        {{"--engine"}, "simulate: option '--engine' needs a value\n"},
#if !SIMULATE_JIT
        {{"--engine=jit", "image.bin", "in.bin", "out.bin"},
         "simulate: unknown engine 'jit' (block or reference)\n"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        program_result r = run_program(program_path("simulate"), c.args, "", dir.path());
        EXPECT_EQ(r.out, usage_line);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err.empty() ? "" : c.err + "Try 'simulate --help' for more information.\n");
        EXPECT_FALSE(dir.exists("out.bin"));
    }
}

TEST(CommandLine, HelpDescribesTheOptions) {
    program_result r = run_program(program_path("simulate"), {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("Usage: simulate [OPTION]... execute_file read_file write_file\n", 0), 0u);
    for (engine_kind engine : all_engines())
        EXPECT_NE(r.out.find(std::string("--engine=") + engine_name(engine) + " "), std::string::npos);
}

}  // namespace
