// The disasm program on real images, alone and as the simulator's step
// command.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/run_program.h"

namespace {

const std::string usage =
    "usage: disasm IMAGE [-d] [-b PC] [-n LINES] [-s] [--map MAP | --no-map] [--no-prefix]\n"
    "              [--abi-names] [--aliases] [--profile FILE]\n";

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
    assemble("GET r1\nloop: BNEI r1, 0, loop\n.prefix \"ls\"\n", {"--no-map"});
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

// The calling convention's register names and the pseudo-instructions that
// give a word, each where an option asks; either way the text assembles back.
TEST_F(DisasmProgram, AbiNamesAndAliases) {
    const std::string source =
        "f:   NOP\n     MOV a1, s0\n     CALL f\n     RET\n     FBLE t0, fp, f\n"
        "     NOT a2, a3\n     NEG a4, a5\n     B f\n     BREAK\n     HALT\n     PUSH lr\n";
    assemble(source, {"--no-map"});
    const struct {
        std::vector<std::string> options;
        std::string listed;
    } cases[] = {
        {{"--abi-names"},
         "ADDI  zero, zero, 0\nADDI  a1, s0, 0\nJAL   lr, 0\nJR    lr, 0\nFBLE  t0, fp, 0\n"
         "XNOR  a2, a3, zero\nSUB   a4, zero, a5\nBE    zero, zero, 0\n"
         ".word 0x10000014  ; undefined function code 5\nBE    zero, zero, 9\nADDI  sp, sp, -1\n"
         "STORE lr, 0(sp)\n"},
        {{"--aliases"},
         "NOP\nMOV   r1, r32\nCALL  0\nRET\nFBGE  r9, r61, 0\nNOT   r2, r3\nNEG   r4, r5\nB     0\n"
         "BREAK\nHALT\nADDI  r62, r62, -1\nSTORE r63, 0(r62)\n"},
        {{"--aliases", "--abi-names"},
         "NOP\nMOV   a1, s0\nCALL  0\nRET\nFBGE  t0, fp, 0\nNOT   a2, a3\nNEG   a4, a5\nB     0\n"
         "BREAK\nHALT\nADDI  sp, sp, -1\nSTORE lr, 0(sp)\n"},
    };
    const std::string image = dir.read("prog.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.back());
        std::vector<std::string> args = {"prog.bin", "-s"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const program_result r = disasm(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string expected;
        for (size_t at = 0; at < c.listed.size();) {
            const size_t end = c.listed.find('\n', at) + 1;
            expected += "        " + c.listed.substr(at, end - at);
            at = end;
        }
        EXPECT_EQ(r.out, expected);
        dir.write("back.s", r.out);
        ASSERT_EQ(run_program(program_path("assemble"), {"back.s", "-o", "back.bin"}, "", dir.path()).status,
                  0);
        EXPECT_EQ(dir.read("back.bin").substr(0, 4 * 12), image.substr(0, 4 * 12));
    }
}

TEST_F(DisasmProgram, NoPrefixListsTheWholeImage) {
    assemble(".word 0x10000014\n", {"--no-prefix", "--no-map"});
    EXPECT_EQ(disasm({"prog.bin", "--no-prefix"}).out,
              "         0  10000014  .word 0x10000014  ; undefined function code 5\n");
}

// The map that assemble wrote beside the image, or the one --map names.
TEST_F(DisasmProgram, ReadsTheMapBesideTheImage) {
    assemble("      GET r1\nloop: BNEI r1, 0, loop\none:  .float 1.0\n");
    const std::string mapped =
        "         0  10000470  GET   r1\n"
        "                      loop:\n"
        "         1  5040FFFF  BNEI  r1, 0, loop\n"
        "                      one:\n"
        "         2  40000000  .float 1\n";
    program_result r = disasm({"prog.bin"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, mapped);
    const std::string bare =
        "         0  10000470  GET   r1\n"
        "         1  5040FFFF  BNEI  r1, 0, 1\n"
        "         2  40000000  BEI   r0, 0, 3\n";
    EXPECT_EQ(disasm({"prog.bin", "--no-map"}).out, bare);
    std::filesystem::rename(dir / "prog.bin.map", dir / "elsewhere.map");
    EXPECT_EQ(disasm({"prog.bin"}).out, bare);
    r = disasm({"--map", "elsewhere.map", "prog.bin"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, mapped);
    r = disasm({"prog.bin", "--source", "--map=elsewhere.map"});
    EXPECT_EQ(r.out, "        GET   r1\nloop:\n        BNEI  r1, 0, loop\none:\n        .float 1\n");
}

// A map that is not the image's, or that cannot be read, is left out with a
// warning when it lies beside the image; one named by --map is an error.
TEST_F(DisasmProgram, AWrongMap) {
    assemble("loop: BNEI r1, 0, loop\n");
    const std::string bare = "         0  5040FFFF  BNEI  r1, 0, 0\n";
    dir.write("other.s", "other: BNEI r1, 0, other\nGET r1\n");
    ASSERT_EQ(run_program(program_path("assemble"), {"other.s", "-o", "other.bin"}, "", dir.path()).status,
              0);
    dir.write("bad.map", "symbol x\n");
    std::filesystem::copy_file(dir / "other.bin.map", dir / "prog.bin.map",
                               std::filesystem::copy_options::overwrite_existing);
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"prog.bin"},
         0,
         bare,
         "disasm: prog.bin.map is the map of another image than prog.bin; listing without it\n"},
        {{"prog.bin", "--map", "other.bin.map"},
         1,
         "",
         "disasm: other.bin.map is the map of another image than prog.bin\n"},
        {{"prog.bin", "--map", "bad.map"}, 1, "", "disasm: bad.map:1: expected 'symbol NAME VALUE KIND'\n"},
        {{"prog.bin", "--map", "none.map"},
         1,
         "",
         "disasm: cannot read none.map: No such file or directory\n"},
        {{"prog.bin", "--map", "bad.map", "--no-map"},
         1,
         "",
         "disasm: --map and --no-map exclude each other\n"},
        {{"prog.bin", "-s", "-b", "0"}, 1, "", "disasm: -s lists the whole image: it takes no -b\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        program_result r = disasm(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    std::filesystem::copy_file(dir / "bad.map", dir / "prog.bin.map",
                               std::filesystem::copy_options::overwrite_existing);
    program_result r = disasm({"prog.bin"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, bare);
    EXPECT_EQ(r.err, "disasm: prog.bin.map:1: expected 'symbol NAME VALUE KIND'; listing without it\n");
}

TEST_F(DisasmProgram, Help) {
    program_result r = disasm({"-h"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, usage.size()), usage);
    EXPECT_NE(r.out.find("--map MAP"), std::string::npos);
    r = run_program("/bin/sh", {"-c", "\"$0\" --help > /dev/full", program_path("disasm")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "disasm: cannot write standard output: No space left on device\n");
}

TEST_F(DisasmProgram, Errors) {
    dir.write("prog.bin", std::string(260, '\0'));
    const std::string try_help = "\nTry 'disasm --help' for more information.\n";
    struct expectation {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const expectation cases[] = {
        {{}, 2, "disasm: missing file operand" + try_help},
        {{"prog.bin", "other.bin"}, 2, "disasm: extra operand 'other.bin'" + try_help},
        {{"prog.bin", "-b"}, 2, "disasm: option '-b' needs a value" + try_help},
        {{"prog.bin", "-x"}, 2, "disasm: unknown option '-x'" + try_help},
        {{"missing.bin"}, 1, "disasm: cannot read missing.bin: No such file or directory\n"},
        {{"."}, 1, "disasm: cannot read .: Is a directory\n"},
        {{"prog.bin", "-b", "eight"}, 2, "disasm: PC 'eight' is not a number" + try_help},
        {{"prog.bin", "-b", "8x"}, 2, "disasm: PC '8x' is not a number" + try_help},
        {{"prog.bin", "-b", "4294967296"}, 2, "disasm: PC 4294967296 out of range" + try_help},
        {{"prog.bin", "-b", "8", "-n", "-1"},
         2,
         "disasm: LINES '-1' is not a number from 0 to 1048576" + try_help},
    };
    for (const auto& c : cases) {
        program_result r = disasm(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

// At a stop, the listing command reads the map beside the image: the code
// around the stop with its labels.
TEST_F(DisasmProgram, ShowsLabelsAtAConsoleStop) {
    assemble(
        "      LI r1, 7\n"
        "loop: ADDI r1, r1, -1\n"
        "      BREAK\n"
        "      BNEI r1, 0, loop\n"
        "      HALT\n",
        {"--listing-command", program_path("disasm") + " " + (dir / "prog.bin").string() + " -n 2"});
    program_result r =
        run_program(program_path("simulate"), {"prog.bin", "/dev/null", "out.bin"}, "b\n", dir.path());
    EXPECT_EQ(r.status, 0);
    const std::string separator(64, '-');
    EXPECT_NE(r.out.find(separator +
                         "\n"
                         "                      loop:\n"
                         "         1  0041FFFF  ADDI  r1, r1, -1\n"
                         "         2  10000014  .word 0x10000014  ; undefined function code 5\n"
                         "=>       3  5040FFFD  BNEI  r1, 0, loop\n"
                         "         4  8000FFFF  BE    r0, r0, 4\n" +
                         separator + "\n"),
              std::string::npos)
        << r.out;
}

// A breakpoint (an undefined function code) stops the run; the console runs
// the image's listing command, which shows the code around the stop.
TEST_F(DisasmProgram, ShowsTheCodeAtAConsoleStop) {
    assemble(
        "      ADDI r1, r0, 7\n"
        "      .word 0x10000014   ; breakpoint\n"
        "      ADDI r1, r1, 1\n"
        "end:  JAL r0, end\n",
        {"--listing-command", program_path("disasm") + " prog.bin -n 2", "--no-map"});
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

// The counts of simulate --profile before each line: a loop of 3 rounds
// whose LOAD misses each time, and a word that never ran.
TEST_F(DisasmProgram, ProfileAnnotatesEveryWordWithItsCounts) {
    assemble(R"(
        ADDI r1, r0, 3
loop:   LOAD r2, 100(r1)
        ADDI r1, r1, -1
        BNEI r1, 0, loop
end:    HALT
        ADDI r9, r0, 9
)");
    dir.write("in", "");
    program_result run =
        run_program(program_path("simulate"), {"--profile=p.txt", "prog.bin", "in", "out"}, "", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    program_result r = disasm({"prog.bin", "--profile", "p.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    // TOTAL 11; the LOAD reads 103, 102 and 101, each for the first time.
    EXPECT_EQ(r.out,
              "    exec%   executions     FERR    PFERR     LERR    address  word      instruction\n"
              "*   9.09%            1        0        0        0          0  00010003  ADDI  r1, r0, 3\n"
              "                                                                        loop:\n"
              "*  27.27%            3        1        0        3          1  20420064  LOAD  r2, 100(r1)\n"
              "*  27.27%            3        1        0        0          2  0041FFFF  ADDI  r1, r1, -1\n"
              "*  27.27%            3        1        0        0          3  5040FFFD  BNEI  r1, 0, loop\n"
              "                                                                        end:\n"
              "*   9.09%            1        1        0        0          4  8000FFFF  BE    r0, r0, end\n"
              "                                                           5  00090009  ADDI  r9, r0, 9\n");
    // A window of it, as with the console's -b.
    EXPECT_EQ(disasm({"prog.bin", "--profile", "p.txt", "-b", "4", "-n", "0"}).out,
              "    exec%   executions     FERR    PFERR     LERR    address  word      instruction\n"
              "                                                                        end:\n"
              "*   9.09%            1        1        0        0 =>       4  8000FFFF  BE    r0, r0, end\n");
}

TEST_F(DisasmProgram, ProfileErrors) {
    assemble("HALT\n");
    dir.write("other.txt",
              "# simulate profile\nimage 5 0x00000001\nTOTAL 1\n\n"
              "Words: the counts of every word that counted any\n\n"
              "   address   executions       FERR      PFERR       LERR\n         0 1 0 0 0\n");
    dir.write("bad.txt", "Words: the counts of every word that counted any\n\nnothing\n");
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"prog.bin", "--profile", "none.txt"}, "disasm: cannot read none.txt: No such file or directory\n"},
        {{"prog.bin", "--profile", "other.txt"},
         "disasm: other.txt is the profile of another image than prog.bin\n"},
        {{"prog.bin", "--profile", "bad.txt"}, "disasm: bad.txt: line 3: not the columns of the words\n"},
        {{"prog.bin", "-s", "--profile", "bad.txt"}, "disasm: -s lists a source: it takes no --profile\n"},
    };
    for (const auto& c : cases) {
        program_result r = disasm(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.error);
    }
}

}  // namespace
