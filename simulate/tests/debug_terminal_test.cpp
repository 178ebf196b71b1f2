// The debug console on a terminal (a pseudo-terminal of the test's): Tab
// completes commands, labels and registers; Ctrl-C at the prompt drops the
// line and keeps the session; Ctrl-C during a run stops it.
#include <gtest/gtest.h>

#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"
#include "testing/terminal_program.h"

namespace {

const char program[] = R"(
start:  ADDI r1, r0, 3
spin:   ADDI r5, r5, 1
        B spin
counter: .word 0
countdown: .word 0
)";

struct console_on_terminal {
    temp_dir dir;
    std::unique_ptr<terminal_program> simulate;
    console_on_terminal() {
        write_assembled(dir, "prog.bin", program);
        dir.write("in.bin", "");
        simulate = std::make_unique<terminal_program>(
            program_path("simulate"), simulate_args({"-d", "prog.bin", "in.bin", "out.bin"}), dir.path());
    }
};

TEST(DebugTerminal, TabCompletesCommandsLabelsAndRegisters) {
    console_on_terminal t;
    terminal_program& s = *t.simulate;
    ASSERT_TRUE(s.read_until("(simulate) "));
    // A unique start of a command, then of a label: each completed with a blank.
    s.type("disp\t");
    ASSERT_TRUE(s.read_until("display "));
    s.type("coun\t");
    ASSERT_TRUE(s.read_until("count"));
    // counter and countdown share "count": a second Tab lists both.
    s.type("\t");
    ASSERT_TRUE(s.read_until("countdown  counter"));
    s.type("er\r");
    ASSERT_TRUE(s.read_until("1: counter = 0x00000003"));
    ASSERT_TRUE(s.read_until("(simulate) "));
    // A register by its ABI name, and a subcommand of info.
    s.type("p l\t");
    ASSERT_TRUE(s.read_until("lr "));
    s.type("+ $r6\t\t");
    ASSERT_TRUE(s.read_until("$r6  $r60  $r61  $r62  $r63"));
    s.type("\r");
    ASSERT_TRUE(s.read_until("lr + $r6 = 0x00000000"));
    ASSERT_TRUE(s.read_until("(simulate) "));
    s.type("info bre\t\r");
    ASSERT_TRUE(s.read_until("No breakpoints or watchpoints."));
    ASSERT_TRUE(s.read_until("(simulate) "));
    s.type("quit\r");
    EXPECT_EQ(s.finish(), 0);
}

TEST(DebugTerminal, CtrlCAtThePromptKeepsTheSession) {
    console_on_terminal t;
    terminal_program& s = *t.simulate;
    ASSERT_TRUE(s.read_until("(simulate) "));
    // A line half typed goes, and so does a second Ctrl-C's.
    s.type("print r");
    s.type("\x03");
    ASSERT_TRUE(s.read_until("Quit with 'quit' or Ctrl-D; Ctrl-C stops a running program."));
    ASSERT_TRUE(s.read_until("(simulate) "));
    s.type("\x03");
    ASSERT_TRUE(s.read_until("Quit with 'quit' or Ctrl-D"));
    ASSERT_TRUE(s.read_until("(simulate) "));
    s.type("p r1 + 1\r");
    ASSERT_TRUE(s.read_until("r1 + 1 = 0x00000001"));
    // Keys are typed at a prompt, as a person would: a Ctrl-D typed before
    // the editor has the terminal is the terminal's own end of a line.
    ASSERT_TRUE(s.read_until("(simulate) "));
    // During a run it stops the run.
    s.type("continue\r");
    ASSERT_TRUE(wait_for_processor_ticks(s.pid(), 2));
    s.type("\x03");
    ASSERT_TRUE(s.read_until("Message: Interrupted"));
    ASSERT_TRUE(s.read_until("(simulate) "));
    s.type("p r1\r");
    ASSERT_TRUE(s.read_until("r1 = 0x00000003"));
    ASSERT_TRUE(s.read_until("(simulate) "));
    // Ctrl-D at the start of a line leaves.
    s.type("\x04");
    EXPECT_EQ(s.finish(), 0);
}

}  // namespace
