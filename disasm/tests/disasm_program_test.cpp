// The disasm program on real images, alone and as the simulator's step
// command.
#include <gtest/gtest.h>

#include "testing/run_program.h"

namespace {

const std::string usage = "usage: disasm IMAGE [-d] [-b PC] [-n LINES] [--no-prefix]\n";

class DisasmProgram : public ::testing::Test {
protected:
    program_result disasm(const std::vector<std::string>& args) {
        return run_program(program_path("disasm"), args, "", dir.path());
    }
    // Assembles `source` into prog.bin, with extra assembler options.
    void assemble(const std::string& source, std::vector<std::string> options = {}) {
        dir.write("prog.s", source);
        std::vector<std::string> args{"prog.s", "-o", "prog.bin"};
        args.insert(args.end(), options.begin(), options.end());
        program_result r = run_program(program_path("assemble"), args, "", dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
    }
    temp_dir dir;
};

TEST_F(DisasmProgram, ListsTheCodeButNotThePrefix) {
    assemble("GET r1\nloop: BNEI r1, 0, loop\n.prefix \"ls\"\n");
    program_result r = disasm({"prog.bin"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "         0  10000470  GET   r1\n"
              "         1  5040FFFF  BNEI  r1, 0, 1\n");
}

TEST_F(DisasmProgram, TheConsoleArgumentsGiveAWindow) {
    std::string source;
    for (int i = 0; i < 30; ++i) source += "ADDI r1, r1, " + std::to_string(i) + "\n";
    assemble(source);
    program_result r = disasm({"prog.bin", "-d", "-b", "20"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "        12  0041000C  ADDI  r1, r1, 12\n");
    EXPECT_NE(r.out.find("\n=>      20  00410014  ADDI  r1, r1, 20\n"), std::string::npos);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 17);
    EXPECT_EQ(disasm({"-n", "1", "-b", "20", "prog.bin", "-d"}).out,
              "        19  00410013  ADDI  r1, r1, 19\n"
              "=>      20  00410014  ADDI  r1, r1, 20\n"
              "        21  00410015  ADDI  r1, r1, 21\n");
}

TEST_F(DisasmProgram, NoPrefixListsTheWholeImage) {
    assemble(".word 0x10000014\n", {"--no-prefix"});
    EXPECT_EQ(disasm({"prog.bin", "--no-prefix"}).out,
              "         0  10000014  .word 0x10000014  ; undefined function code 5\n");
}

TEST_F(DisasmProgram, Errors) {
    dir.write("prog.bin", std::string(260, '\0'));
    struct expectation {
        std::vector<std::string> args;
        std::string err;
    };
    const expectation cases[] = {
        {{}, usage},
        {{"prog.bin", "other.bin"}, usage},
        {{"prog.bin", "-b"}, usage},
        {{"prog.bin", "-x"}, "disasm: unknown option -x\n" + usage},
        {{"missing.bin"}, "disasm: cannot read missing.bin: No such file or directory\n"},
        {{"."}, "disasm: cannot read .: Is a directory\n"},
        {{"prog.bin", "-b", "eight"}, "disasm: PC 'eight' is not a number\n"},
        {{"prog.bin", "-b", "8x"}, "disasm: PC '8x' is not a number\n"},
        {{"prog.bin", "-b", "4294967296"}, "disasm: PC 4294967296 out of range\n"},
        {{"prog.bin", "-b", "8", "-n", "-1"}, "disasm: LINES '-1' is not a number from 0 to 1048576\n"},
    };
    for (const auto& c : cases) {
        program_result r = disasm(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

// A breakpoint (an undefined function code) stops the run; the console runs
// the image's listing command, which shows the code around the stop.
TEST_F(DisasmProgram, ShowsTheCodeAtAConsoleStop) {
    assemble(
        "      ADDI r1, r0, 7\n"
        "      .word 0x10000014   ; breakpoint\n"
        "      ADDI r1, r1, 1\n"
        "end:  JAL r0, end\n",
        {"--listing-command", program_path("disasm") + " prog.bin -n 2"});
    dir.write("in.bin", "");
    program_result r =
        run_program(program_path("simulate"), {"prog.bin", "in.bin", "out.bin"}, "b\n", dir.path());
    EXPECT_EQ(r.status, 0);
    const std::string separator(64, '-');
    const std::string stop = "pc : 2, inst : 0x10000014\nMessage: Undefined function detected\n" + separator +
                             "\n" +
                             "         0  00010007  ADDI  r1, r0, 7\n"
                             "         1  10000014  .word 0x10000014  ; undefined function code 5\n"
                             "=>       2  00410001  ADDI  r1, r1, 1\n"
                             "         3  E000FFFF  JAL   r0, 3\n" +
                             separator + "\n";
    EXPECT_EQ(r.out.substr(0, stop.size()), stop);
}

}  // namespace
