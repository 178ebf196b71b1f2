// Signals to a real fpucheck in the middle of a cycle: they end the run at
// once, with the report of the cycles before complete.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "fpucheck/tests/stand_in.h"
#include "simulate/fpu/float_unit.h"

namespace {

namespace fs = std::filesystem;

// A stand-in that runs the real simulator for the first `cycles` cycles and
// then does `then`.
void put_real_simulator_then(const temp_dir& dir, int cycles, const std::string& then) {
    put_stand_in(dir, "if [ $(wc -c < pairs.log) -le " + std::to_string(8 * cycles) +
                          " ]; then exec ./real-simulate \"$@\"; fi\n" + then);
    fs::copy_file(program_path("simulate"), dir / "real-simulate");
    fs::copy_file(program_path("fpucheck.bin"), dir / "fpucheck.bin", fs::copy_options::overwrite_existing);
}

TEST(Signals, EndTheRunWithTheReportSoFar) {
    struct case_ {
        int number;
        const char* name;
    };
    for (const case_& c : {case_{SIGINT, "INT"}, case_{SIGTERM, "TERM"}, case_{SIGHUP, "HUP"}}) {
        temp_dir dir;
        // The last cycle would sleep for half a minute: the signal must end it.
        put_real_simulator_then(dir, 20,
                                std::string("kill -") + c.name + " " + fpucheck_pid + "\nexec sleep 30\n");
        program_result r = fpucheck(dir);
        EXPECT_EQ(r.status, 128 + c.number) << c.name;
        EXPECT_EQ(r.err, "");
        std::string pairs = dir.read("pairs.log");
        ASSERT_EQ(pairs.size(), 21 * 8u) << c.name;
        // Every evaluated cycle is reported, the interrupted one is not.
        replay expected = replay_run(pairs.substr(0, 20 * 8), float_add);
        EXPECT_FALSE(expected.stopped);
        EXPECT_EQ(r.out, expected.report) << c.name;
    }
}

TEST(Signals, AnInterruptedCommandEndsTheRun) {
    // The simulator dies of SIGINT (the shell returns 130), or the shell does.
    for (const char* body : {"kill -INT $$\n", "kill -INT $PPID\n"}) {
        temp_dir dir;
        put_stand_in(dir, body);
        program_result r = fpucheck(dir);
        EXPECT_EQ(r.status, 130) << body;
        EXPECT_EQ(r.out, title);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(dir.read("pairs.log").size(), 8u);
    }
}

TEST(Signals, TimeoutEndsARunWhoseSimulatorHangs) {
    temp_dir dir;
    put_stand_in(dir, "exec sleep 30\n");
    program_result r =
        under_timeout(dir, {"--preserve-status", "-s", "INT", "0.5", program_path("fpucheck")});
    EXPECT_EQ(r.status, 130);
    EXPECT_EQ(r.out, title);
    EXPECT_EQ(r.err, "");
}

TEST(Signals, AHangUpIgnoredAtTheStartStaysIgnored) {
    // As under nohup: the hang-up changes nothing, the failing simulator
    // ends the run.
    temp_dir dir;
    put_stand_in(dir, "kill -HUP " + fpucheck_pid + "\nexit 3\n");
    std::string nohup = "trap '' HUP; exec '" + program_path("fpucheck") + "'";
    program_result r = run_program("/bin/sh", {"-c", nohup}, "", dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, title);
    EXPECT_EQ(r.err, "");
}

}  // namespace
