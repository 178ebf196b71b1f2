// The debug console's commands through the real binary, their commands
// scripted on standard input, on the tested engine: frames and the calls
// that made them, points with conditions and counts, read and value
// watches, expressions, formats, set and display, source lines, run.
#include <gtest/gtest.h>

#include <string>

#include "simulate/tests/debug_session.h"

namespace {

// fib(a1) by the calling convention, a1 a digit of read_file.
const char fib[] = R"(; fib(a1) by recursion, a1 read as a digit
start:  LI    sp, 0x100000
        GET   a1
        ADDI  a1, a1, -48
        CALL  fib
        PUT   a1, a1
end:    HALT

fib:    ENTER
        PUSH  s0
        BLI   a1, 2, done
        MOV   s0, a1
        ADDI  a1, a1, -1
recurse: CALL fib
        MOV   t0, a1
        ADDI  a1, s0, -2
        MOV   s0, t0
        CALL  fib
        ADD   a1, a1, s0
done:   POP   s0
        LEAVE
        RET
)";

const std::string fib_held =
    "The program is held before its first instruction; 'help' lists the commands.\n"
    "=> start (0x00000000): 0x003E0001  ADDI  r62, r0, 1\n"
    "prog.s:2: start:  LI    sp, 0x100000\n";

const char* const loop = count_down;
const std::string& loop_held = count_down_held;

// next over a recursive call in a deeper frame stops at the word after the
// call in that frame, with the call's result and the frame's sp: it used to
// stop at the first time pc was that word, in a frame further in.
TEST(DebugCommands, NextOverARecursiveCallStaysInItsFrame) {
    const std::string frames =
        "#1  recurse+1 (0x00000011) in fib at prog.s:14\n"
        "#2  recurse+1 (0x00000011) in fib at prog.s:14\n"
        "#3  start+5 (0x00000005) at prog.s:5\n";
    expect_transcript(fib, fib_held,
                      {{"break fib if a1 == 4", "Breakpoint 1 at fib (0x00000007): prog.s:9\n"},
                       {"continue",
                        "Message: Breakpoint at fib (0x00000007) detected\n"
                        "=> fib (0x00000007): 0x0FBEFFFE  ADDI  r62, r62, -2\n"
                        "prog.s:9: fib:    ENTER\n"},
                       {"delete", ""},
                       {"until recurse",
                        "=> recurse (0x00000010): 0xE03FFFF6  JAL   r63, fib\n"
                        "prog.s:14: recurse: CALL fib\n"},
                       {"p sp", "sp = 0x000FFFF7  signed 1048567  float 0\n"},
                       {"bt", "#0  recurse (0x00000010) in fib at prog.s:14\n" + frames},
                       {"next",
                        "=> recurse+1 (0x00000011): 0x00490000  ADDI  r9, r1, 0\n"
                        "prog.s:15:         MOV   t0, a1\n"},
                       {"p a1", "a1 = 0x00000002  signed 2  float 0\n"},  // fib(3)
                       {"p sp", "sp = 0x000FFFF7  signed 1048567  float 0\n"},
                       {"bt", "#0  recurse+1 (0x00000011) in fib at prog.s:15\n" + frames}},
                      "", {}, "6");
}

// next over a call stops at a breakpoint in the function called, its first
// word too, as anywhere else on the way.
TEST(DebugCommands, NextStopsAtABreakpointInTheFunctionCalled) {
    expect_transcript(loop, loop_held,
                      {{"b count", "Breakpoint 1 at count (0x00000006): prog.s:8\n"},
                       {"s",
                        "=> loop (0x00000001): 0xE03F0004  JAL   r63, count\n"
                        "prog.s:3: loop:   CALL count\n"},
                       {"n",
                        "Message: Breakpoint at count (0x00000006) detected\n"
                        "=> count (0x00000006): 0x2003000A  LOAD  r3, total(r0)\n"
                        "prog.s:8: count:  LOAD r3, total(r0)\n"},
                       {"bt",
                        "#0  count (0x00000006) at prog.s:8\n"
                        "#1  loop+1 (0x00000002) at prog.s:3\n"}},
                      "", {}, "");
}

// finish returns from the frame selected, up and down select, frame N and
// info frame show one; the outermost frame was made by no call.
TEST(DebugCommands, FinishAndTheFramesOfTheCalls) {
    expect_transcript(
        fib, fib_held,
        {{"break fib if a1 == 4", "Breakpoint 1 at fib (0x00000007): prog.s:9\n"},
         {"c",
          "Message: Breakpoint at fib (0x00000007) detected\n"
          "=> fib (0x00000007): 0x0FBEFFFE  ADDI  r62, r62, -2\n"
          "prog.s:9: fib:    ENTER\n"},
         {"delete", ""},
         {"bt 2",
          "#0  fib (0x00000007) at prog.s:9\n"
          "#1  recurse+1 (0x00000011) in fib at prog.s:14\n"
          "(2 more frames)\n"},
         {"finish",
          "Run till exit from #0  fib (0x00000007) at prog.s:9\n"
          "=> recurse+1 (0x00000011): 0x00490000  ADDI  r9, r1, 0\n"
          "prog.s:15:         MOV   t0, a1\n"
          "Value returned: a1 = 0x00000003  signed 3  float 0\n"},
         {"up",
          "#1  recurse+1 (0x00000011) in fib at prog.s:14\n"
          "prog.s:14: recurse: CALL fib\n"},
         {"info frame",
          "Frame #1  recurse+1 (0x00000011) in fib at prog.s:14\n"
          "  called by the JAL at start+4 (0x00000004) into fib (0x00000007), its return address in r63\n"
          "  its caller: #2  start+5 (0x00000005) at prog.s:5\n"
          "  sp at the call: 0x00100000\n"
          "  its stack words, 0x000FFFFD to 0x000FFFFF:\n"
          "    0x000FFFFD: 0x00000000  float 0\n"
          "    0x000FFFFE: 0x00000000  float 0\n"
          "    0x000FFFFF: 0x00000005  float 0\n"},
         {"finish",
          "Run till exit from #1  recurse+1 (0x00000011) in fib at prog.s:14\n"
          "=> start+5 (0x00000005): 0x10400478  PUT   r1, r1\n"
          "prog.s:6:         PUT   a1, a1\n"
          "Value returned: a1 = 0x00000008  signed 8  float 0\n"},
         {"frame", "#0  start+5 (0x00000005) at prog.s:6\nprog.s:6:         PUT   a1, a1\n"},
         {"info frame",
          "Frame #0  start+5 (0x00000005) at prog.s:6\n"
          "  the program's start: no call made it\n"},
         {"down", ""}},
        "#0 is the innermost frame\n", {}, "6");
}

// Conditions, counts to ignore, temporary and disabled points, and their
// list; run starts the program again with them.
TEST(DebugCommands, PointsWithConditionsAndCounts) {
    expect_transcript(loop, loop_held,
                      {{"break count if r1 == 2", "Breakpoint 1 at count (0x00000006): prog.s:8\n"},
                       {"c",
                        "Message: Breakpoint at count (0x00000006) detected\n"
                        "=> count (0x00000006): 0x2003000A  LOAD  r3, total(r0)\n"
                        "prog.s:8: count:  LOAD r3, total(r0)\n"},
                       {"p r1", "r1 = 0x00000002  signed 2  float 0\n"},
                       {"condition 1 r1 != 3", ""},
                       {"ignore 1 1", "Will ignore the next 1 hit of Breakpoint 1.\n"},
                       {"tbreak end", "Temporary breakpoint 2 at end (0x00000005): prog.s:7\n"},
                       {"info breakpoints",
                        "Num  Type              Disp Enb Hits  Where\n"
                        "1    breakpoint        keep y      2  count (0x00000006)\n"
                        "        stop only if r1 != 3\n"
                        "        ignore the next 1 hit\n"
                        "2    breakpoint        del  y      0  end (0x00000005)\n"},
                       // the hit with r1 1 is the one ignored
                       {"c",
                        "Message: Temporary breakpoint at end (0x00000005) detected\n"
                        "=> end (0x00000005): 0xE000FFFF  JAL   r0, end\n"
                        "prog.s:7: end:    JAL r0, end\n"},
                       {"condition 1", "Breakpoint 1 now stops at every hit.\n"},
                       {"disable 1", ""},
                       {"b loop+2", "Breakpoint 3 at loop+2 (0x00000003): prog.s:5\n"},
                       {"run",
                        "The program starts again from a fresh load of its image.\n"
                        "Message: Breakpoint at loop+2 (0x00000003) detected\n"
                        "=> loop+2 (0x00000003): 0x0041FFFF  ADDI  r1, r1, -1\n"
                        "prog.s:5:         ADDI r1, r1, -1\n"},
                       {"p *total", "*total = 0x00000001  signed 1  float 0\n"},
                       {"enable", ""},
                       {"c 2",
                        "Will ignore the next 1 hit of Breakpoint 3.\n"
                        "Message: Breakpoint at count (0x00000006) detected\n"
                        "=> count (0x00000006): 0x2003000A  LOAD  r3, total(r0)\n"
                        "prog.s:8: count:  LOAD r3, total(r0)\n"},
                       // the hit at loop+2 is ignored
                       {"c",
                        "Message: Breakpoint at count (0x00000006) detected\n"
                        "=> count (0x00000006): 0x2003000A  LOAD  r3, total(r0)\n"
                        "prog.s:8: count:  LOAD r3, total(r0)\n"}},
                      "", {}, "");
}

// A read of a word, a read or a write of it, and a register's value.
TEST(DebugCommands, ReadAccessAndValueWatchpoints) {
    const std::string after_load =
        "=> count+1 (0x00000007): 0x00C30001  ADDI  r3, r3, 1\n"
        "prog.s:9:         ADDI r3, r3, 1\n";
    expect_transcript(
        loop, loop_held,
        {{"rwatch total", "Read watchpoint 1 at total (0x0000000A)\n"},
         {"c", "Message: Read watchpoint at total (0x0000000A): 0x00000000\n" + after_load},
         {"disable 1", ""},
         {"awatch total", "Access watchpoint 2 at total (0x0000000A)\n"},
         {"c",
          "Message: Access watchpoint at total (0x0000000A): 0x00000000 -> 0x00000001\n"
          "=> count+3 (0x00000009): 0xFFC00000  JR    r63, 0\n"
          "prog.s:11:         RET\n"},
         {"c", "Message: Access watchpoint at total (0x0000000A): read 0x00000001\n" + after_load},
         {"delete 2", ""},
         {"watch r3 if r3 > 1", "Watchpoint 3: r3\n"},
         {"c",
          "Message: Watchpoint on r3: 0x00000001 -> 0x00000002\n"
          "=> count+2 (0x00000008): 0x3003000A  STORE r3, total(r0)\n"
          "prog.s:10:         STORE r3, total(r0)\n"},
         {"watch *(r0 + 10)", "Watchpoint 4 at total (0x0000000A)\n"},
         {"c",
          "Message: Watchpoint at total (0x0000000A): 0x00000001 -> 0x00000002\n"
          "=> count+3 (0x00000009): 0xFFC00000  JR    r63, 0\n"
          "prog.s:11:         RET\n"},
         {"info watchpoints",
          "Num  Type              Disp Enb Hits  Where\n"
          "1    read watchpoint   keep n      1  total (0x0000000A)\n"
          "3    watchpoint        keep y      1  r3\n"
          "        stop only if r3 > 1\n"
          "4    watchpoint        keep y      1  total (0x0000000A)\n"}},
        "", {}, "");
}

// Every format of print and x, set of a register, pc and memory, display.
TEST(DebugCommands, PrintExamineSetAndDisplay) {
    expect_transcript(
        loop, loop_held,
        {{"p/x 255", "255 = 0x000000FF\n"},
         {"p/d -1", "-1 = -1\n"},
         {"p/u -1", "-1 = 4294967295\n"},
         {"p/f 0x40000000", "0x40000000 = 1\n"},
         {"p/c 65", "65 = 'A'\n"},
         {"p/c 10", "10 = '\\n'\n"},
         {"p/a count+2", "count+2 = count+2 (0x00000008)\n"},
         {"p/t 5", "5 = 00000000000000000000000000000101\n"},
         {"p (r1 + 2) * 3", "(r1 + 2) * 3 = 0x00000006  signed 6  float 0\n"},
         {"p/f *half", "*half = -0.5\n"},
         {"x/2x total",
          "total (0x0000000A): 0x00000000\n"
          "half (0x0000000B): 0xBF800000\n"},
         {"x/2d total", "total (0x0000000A): 0\nhalf (0x0000000B): -1082130432\n"},
         {"x/3i count",
          "   count (0x00000006): 0x2003000A  LOAD  r3, total(r0)\n"
          "   count+1 (0x00000007): 0x00C30001  ADDI  r3, r3, 1\n"
          "   count+2 (0x00000008): 0x3003000A  STORE r3, total(r0)\n"},
         {"x/f half", "half (0x0000000B): -0.5\n"},
         {"set r1 = 7", ""},
         {"set pc = count", ""},
         {"display r1", "1: r1 = 0x00000007  signed 7  float 0\n"},
         {"display/x r3", "2: /x r3 = 0x00000000\n"},
         {"display/i pc", "3: x/i pc\n=> count (0x00000006): 0x2003000A  LOAD  r3, total(r0)\n"},
         {"info display", "1: r1\n2: /x r3\n3: /i pc\n"},
         {"undisplay 2 3", ""},
         // a word of code written: the next run of it runs the new word
         {"set *(count + 1) = 0x00C30064", ""},
         {"s 2",
          "=> count+2 (0x00000008): 0x3003000A  STORE r3, total(r0)\n"
          "prog.s:10:         STORE r3, total(r0)\n"
          "1: r1 = 0x00000007  signed 7  float 0\n"},
         {"p r3", "r3 = 0x00000064  signed 100  float 0\n"},
         {"set sp = sp - 2", ""},
         {"p/d $sp", "sp = -2\n"}},
        "", {}, "");
}

// Source lines: list around pc and on, around a place or FILE:LINE, info
// line in its forms, a breakpoint at FILE:LINE.
TEST(DebugCommands, SourceLines) {
    const std::string lines_3_to_12 =
        "      3  loop:   CALL count\n"
        "      4          PUT r2, r1\n"
        "      5          ADDI r1, r1, -1\n"
        "      6          BNEI r1, 0, loop\n"
        "      7  end:    JAL r0, end\n"
        "      8  count:  LOAD r3, total(r0)\n"
        "      9          ADDI r3, r3, 1\n"
        "     10          STORE r3, total(r0)\n"
        "     11          RET\n"
        "     12  total:  .word 0\n";
    expect_transcript(loop, loop_held,
                      {{"list",
                        "      1  \n"
                        "=>    2  start:  ADDI r1, r0, 3\n" +
                            lines_3_to_12.substr(0, lines_3_to_12.find("     11"))},
                       {"list",
                        "     11          RET\n"
                        "     12  total:  .word 0\n"
                        "     13  half:   .float -0.5\n"},
                       {"list count", lines_3_to_12},
                       {"list prog.s:8", lines_3_to_12},
                       {"info line", "Line 2 of \"prog.s\" is at address start (0x00000000)\n"},
                       {"info line prog.s:1",
                        "Line 1 of \"prog.s\" has no code; line 2 is at address start (0x00000000)\n"},
                       {"info line count+1", "Line 9 of \"prog.s\" is at address count+1 (0x00000007)\n"},
                       {"break prog.s:10", "Breakpoint 1 at count+2 (0x00000008): prog.s:10\n"},
                       {"c",
                        "Message: Breakpoint at count+2 (0x00000008) detected\n"
                        "=> count+2 (0x00000008): 0x3003000A  STORE r3, total(r0)\n"
                        "prog.s:10:         STORE r3, total(r0)\n"},
                       // after a stop, around pc again; then on to the end
                       {"list",
                        "      5          ADDI r1, r1, -1\n"
                        "      6          BNEI r1, 0, loop\n"
                        "      7  end:    JAL r0, end\n"
                        "      8  count:  LOAD r3, total(r0)\n"
                        "      9          ADDI r3, r3, 1\n"
                        "=>   10          STORE r3, total(r0)\n"
                        "     11          RET\n"
                        "     12  total:  .word 0\n"
                        "     13  half:   .float -0.5\n"},
                       {"list", ""}},
                      "line 14 is past the end of prog.s\n", {}, "");
}

// A source that has changed since the image was built is named once, and
// its lines are shown as they are; one that is gone is named once, and the
// console shows the code instead.
TEST(DebugCommands, ChangedAndMissingSources) {
    temp_dir dir;
    write_assembled(dir, "prog.bin", loop);
    dir.write("in.bin", "");
    dir.write("prog.s", std::string(loop) + "; a line more\n");
    program_result r =
        run_program(program_path("simulate"), simulate_args({"-d", "prog.bin", "in.bin", "out.bin"}),
                    "s\ns\n", dir.path());
    EXPECT_EQ(r.err,
              "simulate: prog.s has changed since the image was built; its lines may not be the image's\n");
    EXPECT_NE(r.out.find("prog.s:3: loop:   CALL count\n"), std::string::npos) << r.out;
    std::filesystem::remove(dir / "prog.s");
    r = run_program(program_path("simulate"), simulate_args({"-d", "prog.bin", "in.bin", "out.bin"}),
                    "s\nlist\n", dir.path());
    EXPECT_EQ(r.err, "simulate: cannot read the source prog.s: No such file or directory\n");
    EXPECT_NE(r.out.find("(simulate) s\n=> loop (0x00000001): 0xE03F0004  JAL   r63, count\n(simulate) list\n"
                         "                      start:\n"),
              std::string::npos)
        << r.out;
}

// run: the image loaded again, write_file emptied, the statistics anew.
TEST(DebugCommands, RunStartsTheProgramAgain) {
    debug_session s = debug_program(loop, "b end\nc\nstats\nrun\nstats\nquit\n");
    EXPECT_EQ(s.result.err, "");
    EXPECT_EQ(s.written, "\x03\x02\x01");
    const std::string& out = s.result.out;
    // Both runs stop at end with the same counts: 26 instructions before it.
    const size_t first = out.find("TOTAL :                     25  \n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("TOTAL :                     25  \n", first + 1), std::string::npos) << out;
    EXPECT_NE(out.find("(simulate) run\nThe program starts again from a fresh load of its image.\n"
                       "Message: Breakpoint at end (0x00000005) detected\n"),
              std::string::npos)
        << out;
}

// --trace-limit and trace on FILE N stop the trace after N lines with a
// line that says so, from --trace-from's place with it.
TEST(DebugCommands, TraceLimits) {
    temp_dir dir;
    write_assembled(dir, "prog.bin", loop);
    dir.write("in.bin", "");
    program_result r = run_program(program_path("simulate"),
                                   simulate_args({"--trace=t.txt", "--trace-from=count", "--trace-limit=2",
                                                  "prog.bin", "in.bin", "out.bin"}),
                                   "", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("t.txt"),
              "3\t6\t0x2003000A\tLOAD  r3, total(r0)\tr3=0x00000000\n"
              "4\t7\t0x00C30001\tADDI  r3, r3, 1\tr3=0x00000001\n"
              "# the trace ends here: its limit of 2 lines is reached\n");
    EXPECT_NE(r.out.find("TOTAL :                     26"), std::string::npos);
    r = run_program(program_path("simulate"), simulate_args({"-d", "prog.bin", "in.bin", "out.bin"}),
                    "trace on t2.txt 1\nc\n", dir.path());
    EXPECT_NE(r.out.find("Tracing every instruction to t2.txt, at most 1 lines\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(dir.read("t2.txt"),
              "1\t0\t0x00010003\tADDI  r1, r0, 3\tr1=0x00000003\n"
              "# the trace ends here: its limit of 1 lines is reached\n");
    r = run_program(program_path("simulate"), {"--trace-limit=3", "prog.bin", "in.bin", "out.bin"}, "",
                    dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "simulate: --trace-limit needs --trace\nTry 'simulate --help' for more information.\n");
}

// An output of the console that failed makes the status 1, however the
// session ends.
TEST(DebugCommands, AFailedOutputEndsWithStatusOne) {
    for (const char* end : {"quit\n", ""}) {
        SCOPED_TRACE(end);
        debug_session s = debug_program(loop, "trace on /dev/full\ns 3\n" + std::string(end));
        EXPECT_EQ(s.result.status, 1);
        EXPECT_NE(s.result.err.find("cannot write the trace: No space left on device\n"), std::string::npos)
            << s.result.err;
    }
    debug_session s = debug_program(loop, "trace on /dev/full\ns\ntrace off\ntrace on -\ntrace off\n");
    EXPECT_EQ(s.result.status, 1);
}

}  // namespace
