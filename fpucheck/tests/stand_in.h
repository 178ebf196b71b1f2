// Stand-in simulators for tests of fpucheck's cycle through the real binary:
// small shell scripts put in the test's directory as ./simulate, and the
// report that fpucheck must print for the pairs they were given; or the real
// programs in the test's directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fpucheck/evaluation.h"
#include "fpucheck/report.h"
#include "fpucheck/tests/summary_lines.h"
#include "isa/program_image.h"
#include "testing/run_program.h"

const std::string title = std::string(report_title) + "\n";

// Every stand-in first checks that it was started as the harness promises:
// its three arguments, the operand file of 8 bytes, and 'a' on standard
// input. Each records the operands of its cycle in pairs.log and prints
// something that must not reach fpucheck's output.
const std::string stand_in_prologue =
    "#!/bin/sh\n"
    "[ \"$*\" = 'fpucheck.bin input.bin output.bin' ] || exit 4\n"
    "[ \"$(wc -c < input.bin)\" -eq 8 ] || exit 5\n"
    "read answer && [ \"$answer\" = a ] || exit 6\n"
    "cat input.bin >> pairs.log\n"
    "echo 'simulator output'\n";

// The stand-in beside an empty test program, which fpucheck only checks for.
inline void put_stand_in(const temp_dir& dir, const std::string& body) {
    dir.write("fpucheck.bin", "");
    dir.write("simulate", stand_in_prologue + body);
    std::filesystem::permissions(dir / "simulate", std::filesystem::perms::owner_all);
}

// A directory laid out as build/bin: the two programs and the test program.
inline void put_programs(const temp_dir& dir) {
    for (const char* name : {"fpucheck", "simulate", "fpucheck.bin"})
        std::filesystem::copy_file(program_path(name), dir / name);
}

inline program_result fpucheck(const temp_dir& dir, const std::vector<std::string>& args = {}) {
    return run_program(program_path("fpucheck"), args, "", dir.path());
}

// /usr/bin/timeout with `args` in the directory; under the sanitizers
// without the leak check at the exit, which stops the process with ptrace:
// the SIGCONT that timeout sends right after its signal can cancel that stop,
// and the check then waits for it for ever.
inline program_result under_timeout(const temp_dir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"ASAN_OPTIONS=halt_on_error=1:detect_leaks=0", "/usr/bin/timeout"});
    return run_program("/usr/bin/env", args, "", dir.path());
}

inline uint32_t word_at(const std::string& bytes, size_t offset) {
    return little_endian_word(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}

struct replay {
    std::string report;  // what fpucheck must have printed for these cycles
    bool stopped;        // whether the last cycle ended the run
};

// Runs the logged operand pairs of a run through the evaluation again, with
// the result word that `answer` gives for each.
template <typename Answer>
replay replay_run(const std::string& pairs_log, Answer answer) {
    replay r{title, false};
    error_records records;
    for (size_t offset = 0; offset + 8 <= pairs_log.size(); offset += 8) {
        EXPECT_FALSE(r.stopped) << "a cycle after the stop";
        uint32_t a = word_at(pairs_log, offset), b = word_at(pairs_log, offset + 4);
        pair_verdict v = evaluate_result(records, operation::add, a, b, answer(a, b));
        r.report += v.block;
        r.stopped = v.outcome == record_outcome::stop;
    }
    return r;
}

// The number of fpucheck's process, in a stand-in's shell: the stand-in's
// parent is the shell that runs the simulator command, and fpucheck its.
const std::string fpucheck_pid = "$(sed -n 's/^PPid:[[:space:]]*//p' /proc/$PPID/status)";
