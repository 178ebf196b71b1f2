// fpucheck's test cycle through the real binary, with stand-in simulators:
// small shell scripts put in the directory as ./simulate.
#include <gtest/gtest.h>

#include <filesystem>

#include "fpucheck/tests/stand_in.h"

namespace {

namespace fs = std::filesystem;

TEST(Cycle, FailingSimulatorLeavesTheTitleAlone) {
    temp_dir dir;
    put_stand_in(dir, "exit 3\n");
    program_result r = fpucheck(dir);
    EXPECT_EQ(r.out, title);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("pairs.log").size(), 8u);
}

TEST(Cycle, MissingOrShortOutputFileIsReported) {
    struct case_ {
        std::string body, message;
    };
    for (const case_& c : {
             case_{"rm \"$3\"\n", "fpucheck: cannot open output.bin: No such file or directory\n"},
             case_{"head -c 31 /dev/zero > \"$3\"\n",
                   "fpucheck: output.bin holds 31 bytes, eight result words need 32\n"},
             // fpucheck leaves it empty for the simulator.
             case_{"exit 0\n", "fpucheck: output.bin holds 0 bytes, eight result words need 32\n"},
         }) {
        temp_dir dir;
        put_stand_in(dir, c.body);
        program_result r = fpucheck(dir);
        EXPECT_EQ(r.out, title) << c.body;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.status, 1);
    }
}

TEST(Cycle, UncreatableInputFileIsReported) {
    temp_dir dir;
    put_stand_in(dir, "exit 0\n");
    fs::create_directory(dir / "input.bin");
    program_result r = fpucheck(dir);
    EXPECT_EQ(r.out, title);
    EXPECT_EQ(r.err, "fpucheck: cannot create input.bin: Is a directory\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(dir.exists("pairs.log"));  // the simulator never ran
}

TEST(Cycle, UnwritableReportEndsTheRun) {
    temp_dir dir;
    put_stand_in(dir, "exit 0\n");
    program_result r =
        run_program("/bin/sh", {"-c", program_path("fpucheck") + " > /dev/full"}, "", dir.path());
    EXPECT_EQ(r.err, "fpucheck: cannot write standard output: No space left on device\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(dir.exists("pairs.log"));  // no cycle after the title failed
}

TEST(Cycle, FarOffResultStopsAtTheFirstEvaluatedPair) {
    temp_dir dir;
    // Result word 1 is the largest magnitude, (2 - 2^-23) * 2^127.
    put_stand_in(dir,
                 "{ head -c 4 /dev/zero; printf '\\377\\377\\377\\177'; head -c 24 /dev/zero; } > \"$3\"\n");
    program_result r = run_program(program_path("fpucheck"), {"ignored", "arguments"}, "", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string pairs = dir.read("pairs.log");
    replay expected = replay_run(pairs, [](uint32_t, uint32_t) { return 0x7FFFFFFFu; });
    EXPECT_TRUE(expected.stopped);
    EXPECT_EQ(r.out, expected.report);
    // One block: the separator and three lines after the title.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);
    // The operands of the last cycle are the ones still in input.bin.
    EXPECT_EQ(dir.read("input.bin"), pairs.substr(pairs.size() - 8));
}

TEST(Cycle, RecordsCarryOverFromCycleToCycle) {
    temp_dir dir;
    // Answers every pair with its operand of larger magnitude: a small error
    // when the other is far smaller, one of many units otherwise, which ends
    // the run after a few cycles.
    put_stand_in(
        dir,
        "set -- $(od -An -tu4 input.bin)\n"
        "if [ $(($1 & 0x7FFFFFFF)) -ge $(($2 & 0x7FFFFFFF)) ]; then r=$1; else r=$2; fi\n"
        "byte() { printf \"\\\\$(printf %03o $(((r >> $1) & 255)))\"; }\n"
        "{ head -c 4 /dev/zero; byte 0; byte 8; byte 16; byte 24; head -c 24 /dev/zero; } > output.bin\n");
    program_result r = fpucheck(dir);
    EXPECT_EQ(r.status, 0);
    replay expected = replay_run(dir.read("pairs.log"), [](uint32_t a, uint32_t b) {
        return (a & 0x7FFFFFFF) >= (b & 0x7FFFFFFF) ? a : b;
    });
    EXPECT_TRUE(expected.stopped);
    EXPECT_EQ(r.out, expected.report);
}

}  // namespace
