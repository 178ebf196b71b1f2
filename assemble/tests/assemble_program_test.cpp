// The assemble program on real files in a temporary directory.
#include <gtest/gtest.h>

#include "testing/run_program.h"

namespace {

const std::string usage = "usage: assemble SOURCE -o IMAGE [--no-prefix] [--listing-command CMD]\n";

class AssembleProgram : public ::testing::Test {
protected:
    program_result run(const std::vector<std::string>& args) {
        return run_program(program_path("assemble"), args, "", dir.path());
    }
    temp_dir dir;
};

TEST_F(AssembleProgram, WritesTheWordsAndThePrefixBlock) {
    dir.write("prog.s", "GET r1\nPUT r1, r1\n.prefix \"true\"\n");
    program_result r = run({"prog.s", "-o", "prog.bin"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("prog.bin"),
              words_to_bytes({0x10000470, 0x10400478}) + "true" + std::string(252, '\0'));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.bin", "prog.s"}));
}

TEST_F(AssembleProgram, NoPrefixWritesTheWordsAlone) {
    dir.write("prog.s", "GET r1\n.prefix \"true\"\n");
    EXPECT_EQ(run({"--no-prefix", "prog.s", "-o", "prog.bin"}).status, 0);
    EXPECT_EQ(dir.read("prog.bin"), words_to_bytes({0x10000470}));
}

TEST_F(AssembleProgram, ListingCommandReplacesThePrefixAndIsFollowedByBlanks) {
    dir.write("prog.s", "GET r1\n.prefix \"true\"\n");
    EXPECT_EQ(run({"prog.s", "-o", "prog.bin", "--listing-command", "./disasm prog.bin"}).status, 0);
    EXPECT_EQ(dir.read("prog.bin"),
              words_to_bytes({0x10000470}) + "./disasm prog.bin" + std::string(256 - 17, ' '));
}

TEST_F(AssembleProgram, ErrorsNameSourceAndLineAndLeaveNoFile) {
    dir.write("prog.s", "GET r1\nFOO r1\nADDI r1, r0, 99999\n");
    program_result r = run({"prog.s", "-o", "prog.bin"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "prog.s:2: unknown mnemonic 'FOO'\n"
              "prog.s:3: immediate 99999 out of range (-32768 to 32767)\n");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.s"}));
}

TEST_F(AssembleProgram, FailedAssemblyLeavesAnEarlierImageAsItWas) {
    dir.write("prog.s", "JAL r0, nowhere\n");
    dir.write("prog.bin", "old");
    EXPECT_EQ(run({"prog.s", "-o", "prog.bin"}).status, 1);
    EXPECT_EQ(dir.read("prog.bin"), "old");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.bin", "prog.s"}));
}

TEST_F(AssembleProgram, UsageErrors) {
    dir.write("prog.s", "GET r1\n");
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"prog.s"},
        {"prog.s", "-o"},
        {"-o", "prog.bin"},
        {"prog.s", "other.s", "-o", "prog.bin"},
        {"prog.s", "-o", "prog.bin", "--listing-command"},
    };
    for (const auto& args : bad) {
        program_result r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, usage);
    }
    program_result r = run({"prog.s", "-o", "prog.bin", "-x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "assemble: unknown option -x\n" + usage);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.s"}));
}

// A pipe is read as a source, and written in place as an image: a file
// renamed over it would replace it.
TEST_F(AssembleProgram, PipesAsSourceAndImage) {
    program_result r = run_program("/bin/sh",
                                   {"-c",
                                    "mkfifo image && { timeout 10 cat image > copy & } && "
                                    "\"$0\" /dev/stdin -o image && wait && test -p image && cat copy",
                                    program_path("assemble")},
                                   "GET r1\n", dir.path());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, words_to_bytes({0x10000470}) + std::string(256, '\0'));
}

// A stream as endless as /dev/zero is cut off at a bound far beyond any
// program (the test's stream is just longer than that).
TEST_F(AssembleProgram, EndlessSourceIsCutOff) {
    program_result r = run_program(
        "/bin/sh",
        {"-c", "head -c 300000000 /dev/zero | \"$0\" /dev/stdin -o prog.bin", program_path("assemble")}, "",
        dir.path());
    EXPECT_EQ(r.err, "assemble: cannot read /dev/stdin: longer than 268435456 bytes\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

TEST_F(AssembleProgram, FileAndOptionErrors) {
    dir.write("prog.s", "GET r1\n");
    struct expectation {
        std::vector<std::string> args;
        std::string err;
    };
    const expectation cases[] = {
        {{"missing.s", "-o", "prog.bin"}, "assemble: cannot read missing.s: No such file or directory\n"},
        {{".", "-o", "prog.bin"}, "assemble: cannot read .: Is a directory\n"},
        {{"prog.s", "-o", "no/such/dir/prog.bin"},
         "assemble: cannot write no/such/dir/prog.bin: No such file or directory\n"},
        {{"prog.s", "-o", "prog.bin", "--no-prefix", "--listing-command", "ls"},
         "assemble: --no-prefix and --listing-command exclude each other\n"},
        {{"prog.s", "-o", "prog.bin", "--listing-command", std::string(256, 'x')},
         "assemble: listing command of 256 bytes is longer than 255\n"},
    };
    for (const auto& c : cases) {
        program_result r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.s"}));
}

}  // namespace
