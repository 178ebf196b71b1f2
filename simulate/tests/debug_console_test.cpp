// simulate --debug through the real binary, its commands scripted on
// standard input: what each one prints, where the run stops, and what the
// console says about a command it cannot carry out.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>

#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

namespace {

// Counts down from 3, calling `count` (which adds one to `total`) and
// PUTting the counter each time round, then ends at `end`.
const char program[] = R"(
start:  ADDI r1, r0, 3
loop:   CALL count
        PUT r2, r1
        ADDI r1, r1, -1
        BNEI r1, 0, loop
end:    JAL r0, end
count:  LOAD r3, total(r0)
        ADDI r3, r3, 1
        STORE r3, total(r0)
        RET
total:  .word 0
half:   .float -0.5
)";

const std::string held =
    "The program is held before its first instruction; 'help' lists the commands.\n"
    "=> 0 (start): 0x00010003  ADDI  r1, r0, 3\n";

struct debug_session {
    program_result result;
    std::string written;  // write_file
};

debug_session debug(const std::string& commands) {
    temp_dir dir;
    write_assembled(dir, "prog.bin", program);
    dir.write("in.bin", "");
    program_result r =
        run_program(program_path("simulate"), simulate_args({"-d", "prog.bin", "in.bin", "out.bin"}),
                    commands, dir.path());
    return {r, dir.read("out.bin")};
}

// The transcript of `commands`: each line after the prompt, as the console
// echoes it, and the answers in between.
struct exchange {
    std::string command;
    std::string answer;
};

std::string transcript(const std::vector<exchange>& exchanges) {
    std::string text = held;
    for (const exchange& e : exchanges) text += "(simulate) " + e.command + "\n" + e.answer;
    return text + "(simulate) \n";  // the end of the input
}

std::string commands_of(const std::vector<exchange>& exchanges) {
    std::string text;
    for (const exchange& e : exchanges) text += e.command + "\n";
    return text;
}

void expect_session(const std::vector<exchange>& exchanges) {
    debug_session s = debug(commands_of(exchanges));
    EXPECT_EQ(s.result.out, transcript(exchanges));
    EXPECT_EQ(s.result.err, "");
    EXPECT_EQ(s.result.status, 0);
}

TEST(DebugConsole, BreakpointByLabelAndALookAtRegistersAndMemory) {
    expect_session({
        {"break count", "Breakpoint 1 at 6 (count)\n"},
        {"continue",
         "Message: Breakpoint at 6 (count) detected\n"
         "=> 6 (count): 0x2003000A  LOAD  r3, total(r0)\n"},
        {"step 3", "=> 9: 0xFFC00000  JR    r63, 0\n"},
        {"print r3", "r3 = 0x00000001  signed 1  float 0\n"},
        {"p r1", "r1 = 0x00000003  signed 3  float 0\n"},
        {"x total 2",
         "10 (total): 0x00000001  float 0\n"
         "11 (half): 0xBF800000  float -0.5\n"},
        {"x 0x2", "2: 0x10400878  float 1.8935925e-29\n"},
        {"c",
         "Message: Breakpoint at 6 (count) detected\n"
         "=> 6 (count): 0x2003000A  LOAD  r3, total(r0)\n"},
        {"p R63", "r63 = 0x00000002  signed 2  float 0\n"},
    });
}

TEST(DebugConsole, StepNextAndUntil) {
    expect_session({
        {"step", "=> 1 (loop): 0xE03F0004  JAL   r63, count\n"},
        // over the CALL: count runs whole, and the run stops at the word after it
        {"next", "=> 2: 0x10400878  PUT   r2, r1\n"},
        {"next", "=> 3: 0x0041FFFF  ADDI  r1, r1, -1\n"},
        {"until end", "=> 5 (end): 0xE000FFFF  JAL   r0, end\n"},
        {"p r3", "r3 = 0x00000003  signed 3  float 0\n"},
    });
}

TEST(DebugConsole, NextAndUntilStopAtABreakpointOnTheirWay) {
    expect_session({
        {"b 8", "Breakpoint 1 at 8\n"},
        {"s", "=> 1 (loop): 0xE03F0004  JAL   r63, count\n"},
        {"n",
         "Message: Breakpoint at 8 detected\n"
         "=> 8: 0x3003000A  STORE r3, total(r0)\n"},
        {"u 2", "=> 2: 0x10400878  PUT   r2, r1\n"},
        // a breakpoint where until goes stays after it
        {"b 3", "Breakpoint 2 at 3\n"},
        {"u 3",
         "Message: Breakpoint at 3 detected\n"
         "=> 3: 0x0041FFFF  ADDI  r1, r1, -1\n"},
        {"info breakpoints",
         "Num  Type        Address\n"
         "1    breakpoint  8\n"
         "2    breakpoint  3\n"},
    });
}

TEST(DebugConsole, WatchpointStopsAfterTheStoreWithBothValues) {
    expect_session({
        {"watch total", "Watchpoint 1 at 10 (total)\n"},
        {"c",
         "Message: Watchpoint at 10 (total): 0x00000000 -> 0x00000001\n"
         "=> 9: 0xFFC00000  JR    r63, 0\n"},
        {"c",
         "Message: Watchpoint at 10 (total): 0x00000001 -> 0x00000002\n"
         "=> 9: 0xFFC00000  JR    r63, 0\n"},
        {"watch 10", "There is already Watchpoint 1 at 10 (total)\n"},
        {"i b",
         "Num  Type        Address\n"
         "1    watchpoint  10 (total)\n"},
        {"delete 1", ""},
        {"info breakpoints", "No breakpoints or watchpoints.\n"},
    });
}

TEST(DebugConsole, EmptyLineRepeatsTheLastCommand) {
    expect_session({
        {"s 2", "=> 6 (count): 0x2003000A  LOAD  r3, total(r0)\n"},
        {"", "=> 8: 0x3003000A  STORE r3, total(r0)\n"},
        {"  ", "=> 2: 0x10400878  PUT   r2, r1\n"},
    });
    // A script with CRLF line ends reads the same.
    debug_session s = debug("s 2\r\n\r\n");
    EXPECT_EQ(s.result.out, transcript({{"s 2", "=> 6 (count): 0x2003000A  LOAD  r3, total(r0)\n"},
                                        {"", "=> 8: 0x3003000A  STORE r3, total(r0)\n"}}));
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
    debug_session s = debug("list count\nu count\nl\nlist 300\n");
    EXPECT_EQ(s.result.out,
              held + "(simulate) list count\n" + code("=>", "  ") +
                  "(simulate) u count\n=> 6 (count): 0x2003000A  LOAD  r3, total(r0)\n" + "(simulate) l\n" +
                  code("  ", "=>") +
                  "(simulate) list 300\n   300 lies outside the code (words 0 to 11)\n(simulate) \n");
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
    EXPECT_EQ(s.result.err, "the program has ended and cannot run on (quit leaves the console)\n");
    EXPECT_EQ(s.written, "\x03\x02\x01");
}

TEST(DebugConsole, TheProgramsOwnMessagesStopTheRun) {
    temp_dir dir;
    write_assembled(dir, "prog.bin", R"(
        GET r1
        .word 0x10000014
end:    JAL r0, end
)");
    dir.write("in.bin", "");
    program_result r =
        run_program(program_path("simulate"), simulate_args({"-d", "prog.bin", "in.bin", "out.bin"}),
                    "c\nc\n", dir.path());
    EXPECT_EQ(r.out,
              "The program is held before its first instruction; 'help' lists the commands.\n"
              "=> 0: 0x10000470  GET   r1\n"
              "(simulate) c\n"
              "Message: USB exception detected\n"
              "=> 1: 0x10000014  .word 0x10000014  ; undefined function code 5\n"
              "(simulate) c\n"
              "Message: Undefined function detected\n"
              "=> 2 (end): 0xE000FFFF  JAL   r0, end\n"
              "(simulate) \n");
}

// A command that cannot be carried out says why, naming the value at fault,
// on standard error, and the console goes on with the next one.
TEST(DebugConsole, BadCommandsAndValuesAreNamed) {
    const struct {
        const char* command;
        const char* error;
    } cases[] = {
        {"jump 3", "unknown command 'jump'; 'help' lists the commands"},
        {"step 0", "'0' is not a count (a whole number from 1)"},
        {"step -2", "'-2' is not a count (a whole number from 1)"},
        {"s 2x", "'2x' is not a count (a whole number from 1)"},
        {"s 1 2", "'2' is one argument too many; usage: step [N]"},
        {"break", "usage: break LOC"},
        {"break nowhere", "no label 'nowhere' in the symbol map"},
        {"until 0x100000", "'0x100000' lies outside the memory (0 to 1048575)"},
        {"watch 12ab", "'12ab' is neither an address nor a label"},
        {"x total 0", "'0' is not a count (a whole number from 1)"},
        {"x 1048575 2", "2 words from 1048575 pass the end of the memory (1048575)"},
        {"print r64", "'r64' is not a register (r0 to r63)"},
        {"p total", "'total' is not a register (r0 to r63)"},
        {"delete 9", "no breakpoint or watchpoint numbered '9'"},
        {"info registers", "info 'registers': only 'info breakpoints' is known"},
        {"list START", "no label 'START' in the symbol map"},
        {"trace off", "no trace is on"},
        {"trace on", "usage: trace on FILE|off"},
        {"trace of", "usage: trace on FILE|off"},
        {"trace on no/such/file", "cannot write no/such/file: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        debug_session s = debug(std::string(c.command) + "\nx total\n");
        EXPECT_EQ(s.result.err, std::string(c.error) + "\n");
        EXPECT_EQ(s.result.out, held + "(simulate) " + c.command + "\n(simulate) x total\n" +
                                    "10 (total): 0x00000000  float 0\n(simulate) \n");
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

// The session of the manual, run on the histogram example as it is built:
// its commands give its output, and its trace is the one shown after it.
TEST(DebugConsole, TheManualsWalkThroughIsWhatTheConsoleDoes) {
    std::ifstream manual(EXAMPLE_SOURCE_DIR "/../simulate/README.md");
    std::stringstream text;
    text << manual.rdbuf();
    const std::string readme = text.str();
    const size_t section = readme.find("## The debug console");
    ASSERT_NE(section, std::string::npos);
    auto console_block = [&](size_t from) {
        const std::string fence = "```console\n";
        size_t start = readme.find(fence, from) + fence.size();
        size_t end = readme.find("```\n", start);
        return std::pair{readme.substr(start, end - start), end};
    };
    auto [session, session_end] = console_block(section);
    auto [trace, trace_end] = console_block(session_end);
    const std::string shell_line = "$ simulate -d histogram.bin histogram.txt out.txt\n";
    ASSERT_EQ(session.rfind(shell_line, 0), 0u) << session;
    const std::string expected = session.substr(shell_line.size());
    std::string commands;
    for (size_t at = 0; (at = expected.find("(simulate) ", at)) != std::string::npos;) {
        at += std::string("(simulate) ").size();
        size_t end = expected.find('\n', at);
        commands += expected.substr(at, end - at + 1);
    }

    temp_dir dir;
    std::filesystem::copy(EXAMPLE_IMAGE_DIR "/histogram.bin", dir / "histogram.bin");
    std::filesystem::copy(EXAMPLE_IMAGE_DIR "/histogram.bin.map", dir / "histogram.bin.map");
    std::filesystem::copy(EXAMPLE_SOURCE_DIR "/histogram.txt", dir / "histogram.txt");
    program_result r =
        run_program(program_path("simulate"),
                    simulate_args({"-d", "histogram.bin", "histogram.txt", "out.txt"}), commands, dir.path());
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ("$ cat trace.txt\n" + dir.read("trace.txt"), trace);
}

// --break and --watch become the console's numbered points; --max-instructions
// cuts a command that would run longer short, with the limit's message.
TEST(DebugConsole, TheDebuggingOptionsJoinTheConsole) {
    temp_dir dir;
    write_assembled(dir, "prog.bin", program);
    dir.write("in.bin", "");
    program_result r = run_program(
        program_path("simulate"),
        simulate_args({"-d", "-b", "count", "--watch=total", "-n", "5", "prog.bin", "in.bin", "out.bin"}),
        "info breakpoints\ns 3\nc\nc\ndelete\nc\n", dir.path());
    EXPECT_EQ(r.out, held +
                         "(simulate) info breakpoints\n"
                         "Num  Type        Address\n"
                         "1    breakpoint  6 (count)\n"
                         "2    watchpoint  10 (total)\n"
                         "(simulate) s 3\n"
                         "Message: Breakpoint at 6 (count) detected\n"
                         "=> 6 (count): 0x2003000A  LOAD  r3, total(r0)\n"
                         "(simulate) c\n"
                         "Message: Watchpoint at 10 (total): 0x00000000 -> 0x00000001\n"
                         "=> 9: 0xFFC00000  JR    r63, 0\n"
                         "(simulate) c\n"
                         "Message: Instruction limit reached\n"
                         "=> 6 (count): 0x2003000A  LOAD  r3, total(r0)\n"
                         "(simulate) delete\n"
                         "(simulate) c\n"
                         "Message: Instruction limit reached\n"
                         "=> 3: 0x0041FFFF  ADDI  r1, r1, -1\n"
                         "(simulate) \n");
    EXPECT_EQ(r.err, "");
}

// Ctrl-C in a running program brings the console back; while it waits for
// a command, Ctrl-C ends the run like quit, write_file complete.
TEST(DebugConsole, CtrlCStopsTheRunAndEndsItAtThePrompt) {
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
    simulate.send(SIGINT);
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

TEST(DebugConsole, HelpListsEveryCommand) {
    debug_session s = debug("help\n");
    for (const char* usage :
         {"step [N] (s)", "next (n)", "continue (c)", "until LOC (u)", "break LOC (b)", "watch LOC",
          "delete [N] (d)", "info breakpoints (i)", "regs", "print rN (p)", "x LOC [N]", "list [LOC] (l)",
          "trace on FILE|off", "stats", "quit (q)", "help (h)"})
        EXPECT_NE(s.result.out.find("\n  " + std::string(usage) + " "), std::string::npos) << usage;
}

}  // namespace
