// Runs spread with GNU parallel, one seed each, and merge_summaries.sh, which
// makes one summary of theirs.
#include <gtest/gtest.h>

#include <algorithm>

#include "fpucheck/tests/stand_in.h"

namespace {

const std::string merge_script = FPUCHECK_SOURCE_DIR "/merge_summaries.sh";

// The value of the summary line `name`.
std::string value(const std::string& summary, const std::string& name) {
    size_t at = summary.find("\n" + name + std::string(15 - name.size(), ' ') + ": ");
    if (at == std::string::npos) return "";
    at += 18;
    return summary.substr(at, summary.find('\n', at) - at);
}

TEST(MergeSummaries, MergesTheRunsOfParallel) {
    temp_dir dir;
    put_programs(dir);
    // Two jobs each: the runs work in private folders, so they can share one.
    const std::string runs =
        "parallel --will-cite -k ./fpucheck --seed {} --pairs 400 --op fadd,fmul --batch 50 --jobs 2 "
        "::: 11 12 13 > runs.txt 2> /dev/null";
    ASSERT_EQ(run_program("/bin/sh", {"-c", runs}, "", dir.path()).status, 0);
    program_result merged = run_program(merge_script, {"runs.txt"}, "", dir.path());
    EXPECT_EQ(merged.status, 0);
    EXPECT_EQ(merged.err, "");
    EXPECT_EQ(merged.out.rfind(std::string(72, '-') + "\nSUMMARY\n", 0), 0u) << merged.out;
    EXPECT_EQ(value(merged.out, "runs"), "3");
    EXPECT_EQ(value(merged.out, "seed"), "11 12 13");
    EXPECT_EQ(value(merged.out, "pairs tested"), "1200");
    EXPECT_EQ(value(merged.out, "end"), "all pairs tested");

    // Each figure against those of the runs one by one.
    uint64_t evaluated = 0;
    std::vector<std::string> largest, smallest;
    for (const char* seed : {"11", "12", "13"}) {
        program_result one =
            fpucheck(dir, {"--seed", seed, "--pairs", "400", "--op", "fadd,fmul", "--batch", "400"});
        evaluated += std::stoull(value(one.out, "mul evaluated"));
        largest.push_back(value(one.out, "add largest"));
        smallest.push_back(value(one.out, "mul smallest"));
    }
    auto by_value = [](const std::string& x, const std::string& y) { return std::stod(x) < std::stod(y); };
    EXPECT_EQ(value(merged.out, "mul evaluated"), std::to_string(evaluated));
    EXPECT_EQ(value(merged.out, "add largest"), *std::max_element(largest.begin(), largest.end(), by_value));
    EXPECT_EQ(value(merged.out, "mul smallest"),
              *std::min_element(smallest.begin(), smallest.end(), by_value));
    EXPECT_EQ(value(merged.out, "add threshold"), "100%");

    // A merged summary merges again, standard input included.
    program_result again = run_program(merge_script, {"-"}, merged.out, dir.path());
    EXPECT_EQ(again.out, merged.out);
}

TEST(MergeSummaries, EndsAsTheWorstRun) {
    const std::string summary = std::string(72, '-') + "\nSUMMARY\nseed           : 1\npairs tested   : 10\n";
    struct case_ {
        std::vector<std::string> ends;
        std::string end;
        int status;
    };
    for (const case_& c : {
             case_{{"all pairs tested", "time is up"}, "all pairs tested", 0},
             case_{{"time is up", "add reached its threshold", "all pairs tested"},
                   "add reached its threshold",
                   1},
             case_{{"stopped by signal 2", "add reached its threshold"}, "stopped by signal 2", 2},
             case_{{"failed", "stopped by signal 2"}, "failed", 2},
             case_{{""}, "failed", 2},  // a summary cut short
         }) {
        std::string input;
        for (const std::string& end : c.ends)
            input += summary + (end.empty() ? "" : "end            : " + end + "\n");
        program_result r = run_program(merge_script, {}, input);
        EXPECT_EQ(r.status, c.status) << c.end;
        EXPECT_EQ(value(r.out, "end"), c.end);
    }
    program_result none = run_program(merge_script, {}, "ERROR EVALUATION REPORT\n");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "merge_summaries: no summary found\n");
}

}  // namespace
