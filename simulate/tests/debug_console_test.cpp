// simulate --debug through the real binary, its commands scripted on
// standard input: what each one prints, where the run stops, and what the
// console says about a command it cannot carry out.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>

#include "simulate/tests/debug_session.h"

namespace {

const char* const program = count_down;
const std::string& held = count_down_held;

debug_session debug(const std::string& commands) { return debug_program(program, commands); }

std::string transcript(const std::vector<exchange>& exchanges) { return transcript(held, exchanges); }

void expect_session(const std::vector<exchange>& exchanges) { expect_transcript(program, held, exchanges); }

TEST(DebugConsole, BreakpointByLabelAndALookAtRegistersAndMemory) {
    const std::string at_count =
        "=> count (0x00000006): 0x2003000A  LOAD  r3, total(r0)\n"
        "prog.s:8: count:  LOAD r3, total(r0)\n";
    expect_session({
        {"break count", "Breakpoint 1 at count (0x00000006): prog.s:8\n"},
        {"continue", "Message: Breakpoint at count (0x00000006) detected\n" + at_count},
        {"step 3",
         "=> count+3 (0x00000009): 0xFFC00000  JR    r63, 0\n"
         "prog.s:11:         RET\n"},
        {"print r3", "r3 = 0x00000001  signed 1  float 0\n"},
        {"p r1", "r1 = 0x00000003  signed 3  float 0\n"},
        {"x total 2",
         "total (0x0000000A): 0x00000001  float 0\n"
         "half (0x0000000B): 0xBF800000  float -0.5\n"},
        {"x 0x2", "loop+1 (0x00000002): 0x10400878  float 1.8935925e-29\n"},
        {"c", "Message: Breakpoint at count (0x00000006) detected\n" + at_count},
        {"p R63", "r63 = 0x00000002  signed 2  float 0\n"},
    });
}

TEST(DebugConsole, StepNextAndUntil) {
    expect_session({
        {"step",
         "=> loop (0x00000001): 0xE03F0004  JAL   r63, count\n"
         "prog.s:3: loop:   CALL count\n"},
        // over the CALL: count runs whole, and the run stops at the word after it
        {"next",
         "=> loop+1 (0x00000002): 0x10400878  PUT   r2, r1\n"
         "prog.s:4:         PUT r2, r1\n"},
        {"next",
         "=> loop+2 (0x00000003): 0x0041FFFF  ADDI  r1, r1, -1\n"
         "prog.s:5:         ADDI r1, r1, -1\n"},
        {"until end",
         "=> end (0x00000005): 0xE000FFFF  JAL   r0, end\n"
         "prog.s:7: end:    JAL r0, end\n"},
        {"p r3", "r3 = 0x00000003  signed 3  float 0\n"},
    });
}

TEST(DebugConsole, NextAndUntilStopAtABreakpointOnTheirWay) {
    expect_session({
        {"b 8", "Breakpoint 1 at count+2 (0x00000008): prog.s:10\n"},
        {"s",
         "=> loop (0x00000001): 0xE03F0004  JAL   r63, count\n"
         "prog.s:3: loop:   CALL count\n"},
        {"n",
         "Message: Breakpoint at count+2 (0x00000008) detected\n"
         "=> count+2 (0x00000008): 0x3003000A  STORE r3, total(r0)\n"
         "prog.s:10:         STORE r3, total(r0)\n"},
        {"u 2",
         "=> loop+1 (0x00000002): 0x10400878  PUT   r2, r1\n"
         "prog.s:4:         PUT r2, r1\n"},
        // a breakpoint where until goes stays after it
        {"b 3", "Breakpoint 2 at loop+2 (0x00000003): prog.s:5\n"},
        {"u 3",
         "Message: Breakpoint at loop+2 (0x00000003) detected\n"
         "=> loop+2 (0x00000003): 0x0041FFFF  ADDI  r1, r1, -1\n"
         "prog.s:5:         ADDI r1, r1, -1\n"},
        {"info breakpoints",
         "Num  Type              Disp Enb Hits  Where\n"
         "1    breakpoint        keep y      1  count+2 (0x00000008)\n"
         "2    breakpoint        keep y      1  loop+2 (0x00000003)\n"},
    });
}

TEST(DebugConsole, WatchpointStopsAfterTheStoreWithBothValues) {
    const std::string at_ret =
        "=> count+3 (0x00000009): 0xFFC00000  JR    r63, 0\n"
        "prog.s:11:         RET\n";
    expect_session({
        {"watch total", "Watchpoint 1 at total (0x0000000A)\n"},
        {"c", "Message: Watchpoint at total (0x0000000A): 0x00000000 -> 0x00000001\n" + at_ret},
        {"c", "Message: Watchpoint at total (0x0000000A): 0x00000001 -> 0x00000002\n" + at_ret},
        {"watch 10", "There is already Watchpoint 1 at total (0x0000000A)\n"},
        {"i b",
         "Num  Type              Disp Enb Hits  Where\n"
         "1    watchpoint        keep y      2  total (0x0000000A)\n"},
        {"delete 1", ""},
        {"info breakpoints", "No breakpoints or watchpoints.\n"},
    });
}

TEST(DebugConsole, EmptyLineRepeatsTheLastCommand) {
    const std::string at_count =
        "=> count (0x00000006): 0x2003000A  LOAD  r3, total(r0)\n"
        "prog.s:8: count:  LOAD r3, total(r0)\n";
    const std::string at_store =
        "=> count+2 (0x00000008): 0x3003000A  STORE r3, total(r0)\n"
        "prog.s:10:         STORE r3, total(r0)\n";
    expect_session({
        {"s 2", at_count},
        {"", at_store},
        {"  ",
         "=> loop+1 (0x00000002): 0x10400878  PUT   r2, r1\n"
         "prog.s:4:         PUT r2, r1\n"},
    });
    // A script with CRLF line ends reads the same.
    debug_session s = debug("s 2\r\n\r\n");
    EXPECT_EQ(s.result.out, transcript({{"s 2", at_count}, {"", at_store}}));
}

// The window is the same around pc or around a place; the mark is at pc.
TEST(DebugConsole, ListShowsTheCodeAroundPcOrALocation) {
    auto code = [](const char* at_0, const char* at_6) {
        return std::string("                      start:\n") + at_0 +
               "       0  00010003  ADDI  r1, r0, 3\n"
               "                      loop:\n"
               "         1  E03F0004  JAL   r63, count\n"
               "         2  10400878  PUT   r2, r1\n"
               "         3  0041FFFF  ADDI  r1, r1, -1\n"
               "         4  5040FFFC  BNEI  r1, 0, loop\n"
               "                      end:\n"
               "         5  E000FFFF  JAL   r0, end\n"
               "                      count:\n" +
               at_6 +
               "       6  2003000A  LOAD  r3, total(r0)\n"
               "         7  00C30001  ADDI  r3, r3, 1\n"
               "         8  3003000A  STORE r3, total(r0)\n"
               "         9  FFC00000  JR    r63, 0\n"
               "                      total:\n"
               "        10  00000000  .word 0x00000000\n"
               "                      half:\n"
               "        11  BF800000  .float -0.5\n";
    };
    // A map without source lines: the disassembly.
    temp_dir dir;
    write_assembled(dir, "prog.bin", program, true, false);
    dir.write("in.bin", "");
    program_result r =
        run_program(program_path("simulate"), simulate_args({"-d", "prog.bin", "in.bin", "out.bin"}),
                    "list count\nu count\nl\nlist 300\n", dir.path());
    EXPECT_EQ(r.out,
              "The program is held before its first instruction; 'help' lists the commands.\n"
              "=> start (0x00000000): 0x00010003  ADDI  r1, r0, 3\n"
              "(simulate) list count\n" +
                  code("=>", "  ") +
                  "(simulate) u count\n=> count (0x00000006): 0x2003000A  LOAD  r3, total(r0)\n" +
                  "(simulate) l\n" + code("  ", "=>") +
                  "(simulate) list 300\n   300 lies outside the code (words 0 to 11)\n(simulate) \n");
    EXPECT_EQ(r.err, "");
}

TEST(DebugConsole, RegsAndStatsShowTheStateSoFar) {
    debug_session s = debug("s 3\nregs\nstats\n");
    const std::string& out = s.result.out;
    EXPECT_NE(out.find("(simulate) regs\nr0 : 00000000  r16: 00000000  r32: 00000000  r48: 00000000  \n"
                       "r1 : 00000003  r17: 00000000  r33: 00000000  r49: 00000000  \n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("r15: 00000000  r31: 00000000  r47: 00000000  r63: 00000002  \n(simulate) stats\n"
                       "ADDI  :                      1  ADD   :"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("TOTAL :                      3  \n"), std::string::npos);
    // info registers is regs.
    const size_t from = out.find("(simulate) regs\n") + 16;
    const std::string regs = out.substr(from, out.find("(simulate) stats") - from);
    debug_session again = debug("s 3\ninfo registers\n");
    EXPECT_NE(again.result.out.find("(simulate) info registers\n" + regs), std::string::npos)
        << again.result.out;
}

// quit, and the end of the input, leave at once without the statistics:
// write_file holds every byte PUT by then.
TEST(DebugConsole, QuitKeepsWriteFileComplete) {
    for (const char* commands : {"b end\nc\nquit\n", "b end\nc\nq\n", "b end\nc\n"}) {
        SCOPED_TRACE(commands);
        debug_session s = debug(commands);
        EXPECT_EQ(s.written, "\x03\x02\x01");
        EXPECT_EQ(s.result.status, 0);
        EXPECT_EQ(s.result.out.find("TOTAL"), std::string::npos);
    }
}

TEST(DebugConsole, TheEndOfTheProgramShowsTheStatisticsAndTheConsoleStays) {
    debug_session s = debug("c\nc\np r1\n");
    const std::string& out = s.result.out;
    EXPECT_EQ(out.rfind(held + "(simulate) c\nThe program has ended; its statistics:\nADDI  :", 0), 0u)
        << out;
    EXPECT_NE(out.find("TOTAL :                     26  \n"), std::string::npos) << out;
    EXPECT_NE(out.find("(simulate) c\n(simulate) p r1\nr1 = 0x00000000  signed 0  float 0\n"),
              std::string::npos);
    EXPECT_EQ(s.result.err, "the program has ended and cannot run on ('run' starts it again)\n");
    EXPECT_EQ(s.written, "\x03\x02\x01");
}

TEST(DebugConsole, TheProgramsOwnMessagesStopTheRun) {
    expect_transcript(R"(        GET r1
        .word 0x10000014
end:    JAL r0, end
)",
                      "The program is held before its first instruction; 'help' lists the commands.\n"
                      "=> 0x00000000: 0x10000470  GET   r1\n"
                      "prog.s:1:         GET r1\n",
                      {{"c",
                        "Message: USB exception detected\n"
                        "=> 0x00000001: 0x10000014  .word 0x10000014  ; undefined function code 5\n"
                        "prog.s:2:         .word 0x10000014\n"},
                       {"c",
                        "Message: Undefined function detected\n"
                        "=> end (0x00000002): 0xE000FFFF  JAL   r0, end\n"
                        "prog.s:3: end:    JAL r0, end\n"}});
}

// A command that cannot be carried out says why, naming the value at fault,
// on standard error, and the console goes on with the next one.
TEST(DebugConsole, BadCommandsAndValuesAreNamed) {
    const struct {
        const char* command;
        const char* error;
    } cases[] = {
        {"jump 3", "unknown command 'jump'; 'help' lists the commands"},
        {"di 3", "ambiguous command 'di': disable, display"},
        {"step 0", "'0' is not a count (a whole number from 1)"},
        {"step -2", "'-2' is not a count (a whole number from 1)"},
        {"s 2x", "'2x' is not a count (a whole number from 1)"},
        {"s 1 2", "'1 2' is not a count (a whole number from 1)"},
        {"rwatch", "usage: rwatch LOC [if EXPR]"},
        {"break nowhere", "no label 'nowhere' in the symbol map"},
        {"break count if", "'if' without a condition"},
        {"break count if r1 ==", "a value missing in 'r1 =='"},
        {"until 0x100000", "'0x100000' lies outside the memory (0 to 1048575)"},
        {"until 99999999999999999999999", "'99999999999999999999999' lies outside the memory (0 to 1048575)"},
        {"watch 12ab", "'12ab' is neither an address nor a label"},
        {"x total 0", "'0' is not a count (a whole number from 1)"},
        {"x 1048575 2", "2 words from 0x000FFFFF pass the end of the memory (1048575)"},
        {"x/q total", "unknown format '/q' (xducfati)"},
        {"print r64", "'r64' is not a register (r0 to r63)"},
        {"p nowhere", "no label 'nowhere' in the symbol map"},
        {"p/4x r1", "print takes a format without a count (print/x EXPR)"},
        {"p 1 / (r1 - r1)", "a division by zero in '1 / (r1 - r1)'"},
        {"set 5 = 3", "'5' cannot be set: only a register, pc or *ADDRESS can"},
        {"set r1 3", "usage: set rN|pc|*ADDRESS = EXPR"},
        {"set *0x100000 = 1", "'*0x100000' is the word at 1048576, outside the memory (0 to 1048575)"},
        {"set pc = *half", "pc cannot be 0xBF800000: it must be an address in the memory (0 to 1048575)"},
        {"delete 9", "no breakpoint or watchpoint numbered '9'"},
        {"condition 9 r1", "no breakpoint or watchpoint numbered '9'"},
        {"ignore 1", "usage: ignore N COUNT"},
        {"undisplay 4", "no display numbered '4'"},
        {"info nothing", "info 'nothing': breakpoints, watchpoints, registers, frame, line or display"},
        {"list START", "no label 'START' in the symbol map"},
        {"finish", "'finish' needs a frame that was called: #0 is the outermost"},
        {"up", "#0 is the outermost frame"},
        {"down", "#0 is the innermost frame"},
        {"frame 3", "no frame #3 (the outermost is #0)"},
        {"info line prog.s:99", "Line 99 of \"prog.s\" has no code, nor has any line after it"},
        {"break other.s:3", "no source 'other.s' in the image's map"},
        {"continue 2", "'continue N' ignores the breakpoint of the last stop, and it stopped at none"},
        {"trace off", "no trace is on"},
        {"trace on", "usage: trace on FILE [N] | trace off"},
        {"trace of", "usage: trace on FILE [N] | trace off"},
        {"trace on t.txt 0", "'0' is not a count (a whole number from 1)"},
        {"trace on no/such/file", "cannot write no/such/file: No such file or directory"},
        {"help nothing", "unknown command 'nothing'; 'help' lists the commands"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        debug_session s = debug(std::string(c.command) + "\nx total\n");
        EXPECT_EQ(s.result.err, std::string(c.error) + "\n");
        EXPECT_EQ(s.result.out, held + "(simulate) " + c.command + "\n(simulate) x total\n" +
                                    "total (0x0000000A): 0x00000000  float 0\n(simulate) \n");
        EXPECT_EQ(s.result.status, 0);
    }
}

// The trace between `trace on` and `trace off` (or quit) holds the
// instructions executed meanwhile, and the file is complete at once.
TEST(DebugConsole, TraceOnAndOff) {
    const std::string instructions_2_to_4 =
        "2\t1\t0xE03F0004\tJAL   r63, count\tr63=0x00000002 jump=6\n"
        "3\t6\t0x2003000A\tLOAD  r3, total(r0)\tr3=0x00000000\n"
        "4\t7\t0x00C30001\tADDI  r3, r3, 1\tr3=0x00000001\n";
    for (const char* end : {"trace off\ns\n", "quit\n", ""}) {
        SCOPED_TRACE(end);
        temp_dir dir;
        write_assembled(dir, "prog.bin", program);
        dir.write("in.bin", "");
        program_result r =
            run_program(program_path("simulate"), simulate_args({"-d", "prog.bin", "in.bin", "out.bin"}),
                        "s\ntrace on trace.txt\ns 3\n" + std::string(end), dir.path());
        EXPECT_EQ(dir.read("trace.txt"), instructions_2_to_4);
        EXPECT_NE(r.out.find("(simulate) trace on trace.txt\nTracing every instruction to trace.txt\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// The manual's text, and its code block after `from` that starts with
// `first` (without its fences), with the end of that block.
std::string manual() {
    std::ifstream file(EXAMPLE_SOURCE_DIR "/../simulate/README.md");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::pair<std::string, size_t> block_after(const std::string& readme, size_t from, const std::string& fence) {
    const size_t start = readme.find(fence, from) + fence.size();
    const size_t end = readme.find("```\n", start);
    return {readme.substr(start, end - start), end};
}

// The commands that a transcript shows after its prompts.
std::string commands_in(const std::string& transcript) {
    std::string commands;
    for (size_t at = 0; (at = transcript.find("(simulate) ", at)) != std::string::npos;) {
        at += std::string("(simulate) ").size();
        size_t end = transcript.find('\n', at);
        commands += transcript.substr(at, end - at + 1);
    }
    return commands;
}

// The session of the manual, run on the histogram example as it is built
// (beside its source, whose lines it shows): its commands give its output,
// and its trace is the one shown after it.
TEST(DebugConsole, TheManualsWalkThroughIsWhatTheConsoleDoes) {
    const std::string readme = manual();
    const size_t section = readme.find("### A session on the histogram example");
    ASSERT_NE(section, std::string::npos);
    auto [session, session_end] = block_after(readme, section, "```console\n");
    auto [trace, trace_end] = block_after(readme, session_end, "```console\n");
    const std::string shell_line = "$ simulate -d histogram.bin histogram.txt out.txt\n";
    ASSERT_EQ(session.rfind(shell_line, 0), 0u) << session;
    const std::string expected = session.substr(shell_line.size());

    temp_dir dir;
    std::filesystem::copy(EXAMPLE_SOURCE_DIR "/histogram.txt", dir / "histogram.txt");
    program_result r =
        run_program(program_path("simulate"),
                    simulate_args({"-d", EXAMPLE_IMAGE_DIR "/histogram.bin", "histogram.txt", "out.txt"}),
                    commands_in(expected), dir.path());
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ("$ cat trace.txt\n" + dir.read("trace.txt"), trace);
}

// The walk-through on a recursive program: its source, assembled, and its
// session, with a conditional breakpoint, bt, finish, info frame, set and
// next over a recursive call, give what the manual shows.
TEST(DebugConsole, TheManualsRecursiveWalkThroughIsWhatTheConsoleDoes) {
    const std::string readme = manual();
    const size_t section = readme.find("### Debugging a recursive program");
    ASSERT_NE(section, std::string::npos);
    auto [source, source_end] = block_after(readme, section, "```asm\n");
    auto [session, session_end] = block_after(readme, source_end, "```console\n");
    const std::string shell_line = "$ simulate -d fib.bin n.txt out.txt\n";
    ASSERT_EQ(session.rfind(shell_line, 0), 0u) << session;
    const std::string expected = session.substr(shell_line.size());

    temp_dir dir;
    dir.write("fib.s", source);
    dir.write("n.txt", "6");
    ASSERT_EQ(run_program(program_path("assemble"), {"fib.s", "-o", "fib.bin"}, "", dir.path()).status, 0);
    EXPECT_EQ(
        run_program(program_path("simulate"), simulate_args({"fib.bin", "n.txt", "out.txt"}), "", dir.path())
            .status,
        0);
    EXPECT_EQ(dir.read("out.txt"), "\x08");  // fib(6), as the manual says
    program_result r =
        run_program(program_path("simulate"), simulate_args({"-d", "fib.bin", "n.txt", "out.txt"}),
                    commands_in(expected), dir.path());
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("out.txt"), "\x11");  // 17, after the set
}

TEST(DebugConsole, TheDebuggingOptionsJoinTheConsole) {
    const std::string at_count =
        "=> count (0x00000006): 0x2003000A  LOAD  r3, total(r0)\n"
        "prog.s:8: count:  LOAD r3, total(r0)\n";
    expect_transcript(program, held,
                      {{"info breakpoints",
                        "Num  Type              Disp Enb Hits  Where\n"
                        "1    breakpoint        keep y      0  count (0x00000006)\n"
                        "2    watchpoint        keep y      0  total (0x0000000A)\n"},
                       {"s 3", "Message: Breakpoint at count (0x00000006) detected\n" + at_count},
                       {"c",
                        "Message: Watchpoint at total (0x0000000A): 0x00000000 -> 0x00000001\n"
                        "=> count+3 (0x00000009): 0xFFC00000  JR    r63, 0\n"
                        "prog.s:11:         RET\n"},
                       {"c", "Message: Instruction limit reached\n" + at_count},
                       {"delete", ""},
                       {"c",
                        "Message: Instruction limit reached\n"
                        "=> loop+2 (0x00000003): 0x0041FFFF  ADDI  r1, r1, -1\n"
                        "prog.s:5:         ADDI r1, r1, -1\n"}},
                      "", {"-b", "count", "--watch=total", "-n", "5"});
}

// Ctrl-C in a running program brings the console back; while it waits for
// a command, Ctrl-C keeps the session (a reflexive second one too) and says
// how to leave; the end of the input leaves, write_file complete.
TEST(DebugConsole, CtrlCStopsTheRunAndKeepsTheSessionAtThePrompt) {
    temp_dir dir;
    write_assembled(dir, "spin.bin", R"(
        ADDI r1, r0, 65
        PUT r2, r1
spin:   ADDI r5, r5, 1
        BE r0, r0, spin
)");
    dir.write("in.bin", "");
    running_program simulate(program_path("simulate"), simulate_args({"-d", "spin.bin", "in.bin", "out.bin"}),
                             dir.path());
    ASSERT_TRUE(simulate.read_output_until("(simulate) "));
    simulate.write_input("continue\n");
    ASSERT_TRUE(simulate.wait_for_cpu_ticks(2));
    simulate.send(SIGINT);
    ASSERT_TRUE(simulate.read_output_until("Message: Interrupted\n=> "));
    // The output read so far holds a prompt already: this one follows the stop.
    simulate.write_input("p r1\n");
    ASSERT_TRUE(simulate.read_output_until("r1 = 0x00000041  signed 65  float 0\n(simulate) "));
    EXPECT_EQ(dir.read("out.bin"), "A");
    // Each Ctrl-C says so on a line of its own and prompts again; the two
    // notes in a row show that the second came after the first.
    const std::string note = "\nQuit with 'quit' or Ctrl-D; Ctrl-C stops a running program.\n(simulate) ";
    simulate.send(SIGINT);
    ASSERT_TRUE(simulate.read_output_until(note));
    simulate.send(SIGINT);
    ASSERT_TRUE(simulate.read_output_until(note + note));
    simulate.write_input("p r1 + 1\n");
    ASSERT_TRUE(simulate.read_output_until("r1 + 1 = 0x00000042"));
    program_result r = simulate.finish();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("out.bin"), "A");
}

TEST(DebugConsole, TraceToStandardError) {
    debug_session s = debug("trace on -\ns\ntrace off\n");
    EXPECT_EQ(s.result.err, "1\t0\t0x00010003\tADDI  r1, r0, 3\tr1=0x00000003\n");
    EXPECT_NE(s.result.out.find("Tracing every instruction to standard error\n"), std::string::npos);
    EXPECT_NE(s.result.out.find("Trace to standard error ended\n"), std::string::npos);
}

// help lists every command with its usage, and help CMD says more of each.
TEST(DebugConsole, HelpForEveryCommand) {
    const char* usages[] = {"step [N] (s)",
                            "next [N] (n)",
                            "finish (fin)",
                            "continue [N] (c)",
                            "until [LOC] (u)",
                            "run (r)",
                            "break [LOC] [if EXPR] (b)",
                            "tbreak [LOC] [if EXPR] (tb)",
                            "watch LOC|EXPR [if EXPR]",
                            "rwatch LOC [if EXPR]",
                            "awatch LOC [if EXPR]",
                            "delete [N...] (d)",
                            "disable [N...] (dis)",
                            "enable [N...] (en)",
                            "condition N [EXPR] (cond)",
                            "ignore N COUNT",
                            "print[/F] EXPR (p)",
                            "x[/NF] LOC [N]",
                            "set rN|pc|*ADDR = EXPR",
                            "display[/F] [EXPR] (disp)",
                            "undisplay [N...] (undisp)",
                            "backtrace [N] (bt)",
                            "up [N]",
                            "down [N]",
                            "frame [N] (f)",
                            "info WHAT [ARG] (i)",
                            "regs",
                            "list [LOC] (l)",
                            "trace on FILE [N] | off",
                            "stats",
                            "help [COMMAND] (h)",
                            "quit (q)"};
    debug_session s = debug("help\n");
    for (const char* usage : usages)
        EXPECT_NE(s.result.out.find("\n  " + std::string(usage) + " "), std::string::npos) << usage;
    std::string each;
    for (const char* usage : usages)
        each += "help " + std::string(usage).substr(0, std::string(usage).find_first_of(" [|")) + "\n";
    s = debug(each);
    EXPECT_EQ(s.result.err, "");
    for (const char* usage : usages) {
        const std::string name = std::string(usage).substr(0, std::string(usage).find_first_of(" [|"));
        const std::string usage_alone = std::string(usage).substr(0, std::string(usage).rfind(" ("));
        EXPECT_NE(s.result.out.find("(simulate) help " + name + "\n" + usage_alone + ": "), std::string::npos)
            << name;
    }
    // A command by an alias, and the expressions.
    s = debug("help bt\nhelp expressions\n");
    EXPECT_NE(s.result.out.find("backtrace [N]: the frames of the calls"), std::string::npos);
    EXPECT_NE(s.result.out.find("LOC and EXPR are expressions"), std::string::npos);
}

}  // namespace
