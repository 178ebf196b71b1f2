// Runs with options through the real binary: the seed, bounded runs with
// their summary and exit status, and batches and jobs that give the report
// of single pairs.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "fpucheck/evaluation.h"
#include "fpucheck/operands.h"
#include "fpucheck/tests/stand_in.h"
#include "simulate/fpu/float_unit.h"
#include "testing/pinned.h"

namespace {

const std::vector<operation> all_operations = {operation::add, operation::sub, operation::mul, operation::inv,
                                               operation::sqrt};

// The output without the two summary lines that depend on the clock.
std::string without_timing(const std::string& out) {
    std::istringstream lines(out);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("seconds ", 0) != 0 && line.rfind("rate ", 0) != 0) kept += line + "\n";
    return kept;
}

// The result words of the unit for a pair, as fpucheck.bin writes them.
uint32_t unit_result(operation op, uint32_t a, uint32_t b) {
    switch (op) {
        case operation::add: return float_add(a, b);
        case operation::sub: return float_sub(a, b);
        case operation::mul: return float_mul(a, b);
        case operation::inv: return float_inv(a);
        case operation::sqrt: return float_sqrt(a);
    }
    return 0;
}

std::string percent(double pct) {
    char text[64];
    std::snprintf(text, sizeof text, "%f%%", pct);
    return text;
}

// What a run of `pairs` pairs from `seed` must show of `op`, worked out pair
// by pair from the unit's own functions.
struct expected_figures {
    uint64_t evaluated = 0;
    std::string largest, smallest;
};

expected_figures expect(uint32_t seed, uint64_t pairs, operation op) {
    // The library's generator is the same MT19937 (see its tests); fpucheck's
    // own stays as the other tests expect it.
    std::mt19937 random(seed);
    expected_figures f;
    double largest = 0, smallest = 0;
    char at[96];
    for (uint64_t n = 1; n <= pairs; ++n) {
        operand_pair p;
        p.a = operand_word(static_cast<uint32_t>(random()));
        p.b = operand_word(static_cast<uint32_t>(random()));
        result_error e = measure_result(op, p.a, p.b, unit_result(op, p.a, p.b));
        f.evaluated += e.evaluated;
        std::snprintf(at, sizeof at, " at pair %llu of seed %u: %08x %08x",
                      static_cast<unsigned long long>(n), seed, p.a, p.b);
        if (e.pct > largest) f.largest = percent(largest = e.pct) + at;
        if (e.pct < smallest) f.smallest = percent(smallest = e.pct) + at;
    }
    if (f.largest.empty()) f.largest = percent(0);
    if (f.smallest.empty()) f.smallest = percent(0);
    return f;
}

TEST(BoundedRun, AFixedSeedGivesThePinnedReport) {
    temp_dir dir;
    put_programs(dir);
    program_result r = fpucheck(dir, {"--seed", "2026", "--pairs", "2000", "--op", "all", "--batch", "500"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "fpucheck: seed 2026\n");
    const std::string report = without_timing(r.out);
    EXPECT_EQ(report, pinned_text(FPUCHECK_SOURCE_DIR "/tests/seed_2026_report.txt", report));
}

TEST(BoundedRun, BatchesAndJobsGiveTheReportOfSinglePairs) {
    const std::vector<std::string> run = {"--seed", "77", "--pairs", "150", "--op", "all"};
    temp_dir dir;
    put_programs(dir);
    program_result single = fpucheck(dir, run);
    EXPECT_EQ(single.status, 0);
    // Every figure of the summary, from the unit's results for the same pairs.
    EXPECT_EQ(summary_value(single.out, "pairs tested"), "150");
    EXPECT_EQ(summary_value(single.out, "end"), "all pairs tested");
    for (operation op : all_operations) {
        std::string name = info(op).name;
        expected_figures f = expect(77, 150, op);
        EXPECT_EQ(summary_value(single.out, name + " evaluated"), std::to_string(f.evaluated));
        EXPECT_EQ(summary_value(single.out, name + " largest"), f.largest);
        EXPECT_EQ(summary_value(single.out, name + " smallest"), f.smallest);
    }
    for (const std::vector<std::string>& spread :
         std::vector<std::vector<std::string>>{{"--batch", "7"},
                                               {"--batch", "150"},
                                               {"--batch", "1000"},
                                               {"--jobs", "4", "--batch", "13"},
                                               {"--jobs", "3"}}) {
        std::vector<std::string> args = run;
        args.insert(args.end(), spread.begin(), spread.end());
        program_result r = fpucheck(dir, args);
        EXPECT_EQ(r.status, 0) << spread[1];
        EXPECT_EQ(r.err, "fpucheck: seed 77\n");
        EXPECT_EQ(without_timing(r.out), without_timing(single.out)) << spread[0] << " " << spread[1];
    }
}

TEST(BoundedRun, TheSeedIsPrintedAndRepeatsTheRun) {
    temp_dir dir;
    put_programs(dir);
    program_result first = fpucheck(dir, {"--pairs", "20", "--op", "all"});
    ASSERT_EQ(first.err.rfind("fpucheck: seed ", 0), 0u) << first.err;
    std::string seed = first.err.substr(15, first.err.size() - 16);
    EXPECT_EQ(summary_value(first.out, "seed"), seed);
    program_result again = fpucheck(dir, {"--pairs", "20", "--op", "all", "--seed", seed});
    EXPECT_EQ(without_timing(again.out), without_timing(first.out));
}

TEST(BoundedRun, ExitStatuses) {
    // Result word 1, the sum, is the largest magnitude whatever the pair.
    const std::string wrong_sum =
        "{ head -c 4 /dev/zero; printf '\\377\\377\\377\\177'; head -c 24 /dev/zero; } > \"$3\"\n";
    const std::string failed = "fpucheck: the simulator command failed with status 3\n";
    struct case_ {
        std::string simulator;  // a stand-in's body, or "" for the real one
        std::vector<std::string> args;
        int status;
        std::string end, err;
    };
    for (const case_& c : {
             case_{"", {"--pairs", "50"}, 0, "all pairs tested", ""},
             case_{wrong_sum, {"--pairs", "50"}, 1, "add reached its threshold", ""},
             // Without a bound, the classic statuses and no summary.
             case_{wrong_sum, {"--seed", "1"}, 0, "", ""},
             case_{"exit 3\n", {"--seed", "1"}, 1, "", failed},
             case_{"exit 3\n", {"--pairs", "50"}, 2, "failed", failed},
             case_{"exit 0\n",
                   {"--pairs", "50"},
                   2,
                   "failed",
                   "fpucheck: output.bin holds 0 bytes, eight result words need 32\n"},
             // FSQRT is accurate to about 7 units: 3 units stop it.
             case_{"",
                   {"--pairs", "1000", "--op", "fsqrt", "--max-error", "300"},
                   1,
                   "sqrt reached its threshold",
                   ""},
         }) {
        temp_dir dir;
        if (c.simulator.empty())
            put_programs(dir);
        else
            put_stand_in(dir, c.simulator);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--seed", "1"});
        program_result r = fpucheck(dir, args);
        std::string name = c.simulator + c.args[0];
        EXPECT_EQ(r.status, c.status) << name;
        EXPECT_EQ(r.err, "fpucheck: seed 1\n" + c.err) << name;
        EXPECT_EQ(summary_value(r.out, "end"), c.end) << name;
        EXPECT_EQ(r.out.find("SUMMARY") != std::string::npos, !c.end.empty()) << name;
    }
}

// A simulator that never ends: the run ends at the cycle timeout, names the
// cycle, and leaves none of its commands running.
TEST(BoundedRun, ACycleThatOutrunsItsTimeoutEndsTheRun) {
    for (const char* jobs : {"1", "3"}) {
        temp_dir dir;
        put_stand_in(dir, "echo $$ >> '" + (dir / "pids").string() + "'\nexec sleep 30\n");
        program_result r =
            fpucheck(dir, {"--pairs", "30", "--jobs", jobs, "--cycle-timeout", "0.2", "--seed", "1"});
        EXPECT_EQ(r.status, 2) << jobs;
        EXPECT_EQ(r.err,
                  "fpucheck: seed 1\n"
                  "fpucheck: cycle 1 (pairs 1 to 1) ran longer than the cycle timeout of 0.2 seconds; "
                  "its simulator command was killed\n");
        EXPECT_EQ(summary_value(r.out, "end"), "failed");
        std::istringstream pids(dir.read("pids"));
        int started = 0;
        for (std::string pid; pids >> pid; ++started) {
            // Gone, or a zombie that its new parent has yet to reap.
            std::ifstream stat("/proc/" + pid + "/stat");
            std::string number, name, state;
            EXPECT_FALSE(stat >> number >> name >> state && state != "Z") << "process " << pid << " runs on";
        }
        EXPECT_EQ(started, std::stoi(jobs));
    }
}

TEST(BoundedRun, ASecondRunInTheFolderCannotBeDone) {
    temp_dir dir;
    put_stand_in(dir, "'" + program_path("fpucheck") +
                          "' --pairs 5 > second.out 2> second.err\n"
                          "echo $? > second.status\n"
                          "exit 3\n");
    fpucheck(dir, {"--pairs", "5"});
    EXPECT_EQ(dir.read("second.status"), "2\n");
    EXPECT_EQ(dir.read("second.out"), "");
    EXPECT_EQ(dir.read("second.err"), "fpucheck: another fpucheck run holds fpucheck.lock in this folder\n");
}

TEST(BoundedRun, SecondsBoundTheRun) {
    temp_dir dir;
    put_programs(dir);
    program_result r = fpucheck(dir, {"--seconds", "0.3", "--batch", "16"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(summary_value(r.out, "end"), "time is up");
    EXPECT_GT(std::stoull(summary_value(r.out, "pairs tested")), 0u);
    EXPECT_GE(std::stod(summary_value(r.out, "seconds")), 0.3);
}

TEST(BoundedRun, NoProgressLineWhenStandardErrorIsNoTerminal) {
    // The line would be drawn from the first second on.
    temp_dir dir;
    put_programs(dir);
    program_result r = fpucheck(dir, {"--seconds", "1.6", "--seed", "5", "--batch", "64"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "fpucheck: seed 5\n");
}

}  // namespace
