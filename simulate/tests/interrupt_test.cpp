// simulate while it waits and while it runs, through the real binary: what
// reaches the pipes and write_file before the console's answer, and what
// SIGINT, SIGTERM and SIGHUP leave behind wherever they find the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

namespace {

const std::string separator(64, '-');
const std::string prompt = "press 'c' to continue step-mode, 'b' to break, 'a' to abort.\n";

// 1,000 PUTs, a stop, 1,000 more PUTs, then a loop without end.
const std::string program = R"(
        ADDI r4, r0, 1000
first:  PUT r2, r1
        ADDI r1, r1, 1
        BL r1, r4, first
        .word 0x10000014        ; an undefined function code: the console waits here
        ADDI r4, r4, 1000
second: PUT r2, r1
        ADDI r1, r1, 1
        BL r1, r4, second
spin:   ADDI r5, r5, 1
        BE r0, r0, spin
)";

// What the program PUT by then: the low bytes of 0, 1, 2, ...
std::string counted_bytes(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>(i & 0xFF));
    return bytes;
}

TEST(Waiting, PromptAndWriteFileReachTheirReadersBeforeTheAnswer) {
    temp_dir dir;
    dir.write("image.bin", assembled_image(program));
    dir.write("in.bin", "");
    running_program simulate(program_path("simulate"), simulate_args({"image.bin", "in.bin", "out.bin"}),
                             dir.path());
    ASSERT_TRUE(simulate.read_output_until(prompt));
    EXPECT_EQ(dir.read("out.bin"), counted_bytes(1000));
    simulate.write_input("a");
    program_result r = simulate.finish();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(r.out.size() - prompt.size() - separator.size() - 1), prompt + separator + "\n");
}

// At the prompt, running freely after it, and waiting for the step command
// (which waits for a line of standard input, so it runs until the end).
// SIGINT ends the run only in the step command: elsewhere it stops the run
// or aborts it (below).
TEST(Signals, EndTheRunWithEveryBytePutWhereverTheyFindIt) {
    enum place { at_prompt, in_loop, in_step_command };
    for (place where : {at_prompt, in_loop, in_step_command}) {
        for (auto [signal_number, name] :
             {std::pair{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}}) {
            if (signal_number == SIGINT && where != in_step_command) continue;
            SCOPED_TRACE(std::string(name) + " at place " + std::to_string(where));
            temp_dir dir;
            dir.write("image.bin",
                      where == in_step_command
                          ? assembled_image(program + "  .prefix \"echo listing; read line\"\n", true)
                          : assembled_image(program));
            dir.write("in.bin", "");
            // The statistics file, written whole at the end, is a temporary
            // file while the run goes on: the signal's end removes it.
            running_program simulate(
                program_path("simulate"),
                simulate_args({"--stats-json=stats.json", "image.bin", "in.bin", "out.bin"}), dir.path());
            ASSERT_TRUE(simulate.read_output_until(where == in_step_command ? "listing\n" : prompt));
            if (where == in_loop) {
                simulate.write_input("b\n");
                ASSERT_TRUE(simulate.wait_for_cpu_ticks(2));  // past the PUTs, spinning
            }
            simulate.send(signal_number);
            program_result r = simulate.finish();
            EXPECT_EQ(r.status, 128 + signal_number);
            EXPECT_EQ(r.err,
                      "simulate: interrupted by " + std::string(name) + "; out.bin holds every byte PUT\n");
            EXPECT_EQ(dir.read("out.bin"), counted_bytes(where == in_loop ? 2000 : 1000));
            EXPECT_EQ(dir.entries(), (std::vector<std::string>{"image.bin", "in.bin", "out.bin"}));
        }
    }
}

// Ctrl-C in a running program stops it in the console, as often as it
// comes; 'a' then aborts with every byte PUT in write_file.
TEST(Interrupt, StopsTheRunInTheConsole) {
    temp_dir dir;
    dir.write("image.bin", assembled_image(program));
    dir.write("in.bin", "");
    running_program simulate(program_path("simulate"), simulate_args({"image.bin", "in.bin", "out.bin"}),
                             dir.path());
    ASSERT_TRUE(simulate.read_output_until(prompt));
    simulate.write_input("b\n");
    ASSERT_TRUE(simulate.wait_for_cpu_ticks(2));  // past the PUTs, spinning
    simulate.send(SIGINT);
    ASSERT_TRUE(simulate.read_output_until("Message: Interrupted\n" + separator + "\n"));
    EXPECT_EQ(dir.read("out.bin"), counted_bytes(2000));  // written out at the stop
    simulate.write_input("b\n");
    ASSERT_TRUE(simulate.wait_for_cpu_ticks(2));
    simulate.send(SIGINT);
    simulate.write_input("a");  // read at the second stop
    program_result r = simulate.finish();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    size_t stops = 0;
    for (size_t at = 0; (at = r.out.find("Message: Interrupted\n", at)) != std::string::npos; ++at) ++stops;
    EXPECT_EQ(stops, 2u);
    EXPECT_EQ(r.out.find("TOTAL"), std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.size() - prompt.size() - separator.size() - 1), prompt + separator + "\n");
    EXPECT_EQ(dir.read("out.bin"), counted_bytes(2000));
}

// At the prompt Ctrl-C is the answer 'a'.
TEST(Interrupt, AbortsAtThePrompt) {
    temp_dir dir;
    dir.write("image.bin", assembled_image(program));
    dir.write("in.bin", "");
    running_program simulate(program_path("simulate"), simulate_args({"image.bin", "in.bin", "out.bin"}),
                             dir.path());
    ASSERT_TRUE(simulate.read_output_until(prompt));
    simulate.send(SIGINT);
    program_result r = simulate.finish();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(r.out.size() - prompt.size() - separator.size() - 1), prompt + separator + "\n");
    EXPECT_EQ(dir.read("out.bin"), counted_bytes(1000));
}

// Ctrl-C while GET waits for read_file (a pipe): the read goes on, and the
// run stops after the GET that it completes.
TEST(Interrupt, WaitsForAGetUnderWay) {
    temp_dir dir;
    dir.write("image.bin", assembled_image("loop: GET r1\n      BE r0, r0, loop\n"));
    ASSERT_EQ(mkfifo((dir / "in.fifo").c_str(), 0600), 0);
    running_program simulate(program_path("simulate"), simulate_args({"image.bin", "in.fifo", "out.bin"}),
                             dir.path());
    const int writer = open((dir / "in.fifo").c_str(), O_WRONLY | O_CLOEXEC);  // once simulate reads it
    ASSERT_GE(writer, 0);
    // Blocked in read(2), system call 0, on the pipe.
    const std::string syscall_file = "/proc/" + std::to_string(simulate.pid()) + "/syscall";
    if (!std::ifstream(syscall_file)) GTEST_SKIP() << "no " << syscall_file << " to tell when GET waits";
    auto reading = [&] {
        std::ifstream call(syscall_file);
        std::string number;
        return call >> number && number == "0";
    };
    for (int polls = 0; !reading() && polls < 6000; ++polls) usleep(10000);
    ASSERT_TRUE(reading());
    simulate.send(SIGINT);
    usleep(50000);
    ASSERT_EQ(write(writer, "x", 1), 1);
    ASSERT_TRUE(simulate.read_output_until(prompt));
    close(writer);
    simulate.write_input("a");
    program_result r = simulate.finish();
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("pc : 1, inst : 0x10000470\nMessage: Interrupted\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("r1 : 00000078"), std::string::npos);
}

// Whether `pid` has a handler for `signal_number` (SigCgt in /proc/PID/status).
bool catches(pid_t pid, int signal_number) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return std::stoull(line.substr(7), nullptr, 16) >> (signal_number - 1) & 1;
    return false;
}

// write_file is a FIFO whose reader never reads: the first SIGTERM waits to
// write out what the program PUT, the second ends the run at once.
TEST(Signals, ASecondOneEndsARunWhoseWriteFileIsNeverRead) {
    temp_dir dir;
    dir.write("image.bin", assembled_image(R"(
        ADDI r4, r0, 15625
        SLL r4, r4, 6           ; 1,000,000 PUTs
next:   PUT r2, r1
        ADDI r1, r1, 1
        BL r1, r4, next
spin:   BE r0, r0, spin
)"));
    dir.write("in.bin", "");
    int reader = dir.fifo_reader("out.fifo");
    running_program simulate(program_path("simulate"), simulate_args({"image.bin", "in.bin", "out.fifo"}),
                             dir.path());
    int waiting = 0;
    for (int polls = 0; waiting == 0 && polls < 6000; ++polls, usleep(10000))
        ioctl(reader, FIONREAD, &waiting);
    ASSERT_GT(waiting, 0);  // the first bytes are in the pipe, more follow
    simulate.send(SIGTERM);
    for (int polls = 0; catches(simulate.pid(), SIGTERM) && polls < 6000; ++polls) usleep(10000);
    simulate.send(SIGTERM);
    EXPECT_EQ(simulate.finish().status, 128 + SIGTERM);
    close(reader);
}

}  // namespace
