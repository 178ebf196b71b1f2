// fpucheck: tests the processor's floating-point addition without end.
//
// Each cycle draws a random operand pair, runs the test program fpucheck.bin
// on the simulator for it, and compares the processor's sum with the host's
// double sum. A new record error prints a report block; an error of one unit
// in the last place (100 %) ends the run with status 0. A simulator command
// that fails, data files that cannot be exchanged, or a report that cannot
// be written end it with status 1; SIGINT, SIGTERM and SIGHUP end it after
// the current cycle at the latest, with 128 + the signal's number.
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "fpucheck/command_runner.h"
#include "fpucheck/data_files.h"
#include "fpucheck/evaluation.h"
#include "fpucheck/mersenne_twister.h"
#include "fpucheck/operands.h"
#include "fpucheck/regular_file.h"
#include "fpucheck/report.h"
#include "fpucheck/run_folder.h"
#include "fpucheck/stop_signals.h"

namespace {

const char lock_file[] = "fpucheck.lock";
const char input_file[] = "input.bin";
const char output_file[] = "output.bin";
// Every step-mode prompt of the run is answered 'a': a program that reads
// past its input ends there with status 0.
const char simulator_command[] = "yes a | ./simulate fpucheck.bin input.bin output.bin > /dev/null";

// Standard output is flushed after the title and after every block, so that
// an interrupted run leaves the whole report in a pipe or a file. A report
// that cannot be written ends the run: it would be lost otherwise.
bool show(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
    std::fprintf(stderr, "fpucheck: cannot write standard output: %s\n", std::strerror(errno));
    return false;
}

// The status with which the run ends after a command that returned `status`,
// or 0 when it goes on: a stop signal or an interrupted command end it as
// the signal does, a failing command with 1.
int ending_status(int status) {
    if (stop_signal() != 0 && status != 0) return 128 + stop_signal();
    if (interrupted(status)) return 128 + SIGINT;
    return status != 0 ? 1 : 0;
}

}  // namespace

int main() {
    // `yes` in the simulator command ends by SIGPIPE; a disposition to ignore
    // it, inherited from whoever started us, would pass on to it and make it
    // complain on every cycle. An inherited SIGCHLD ignored would reap the
    // command before its status could be read.
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGCHLD, SIG_DFL);
    catch_stop_signals();
    if (!lock_folder(lock_file) || !programs_present()) return 1;
    error_records records;
    mtsrand(static_cast<uint32_t>(std::time(nullptr)));
    if (!show(std::string(report_title) + "\n")) return 1;
    for (;;) {
        if (stop_signal() != 0) return 128 + stop_signal();
        operand_pair pair = draw_pair();
        // The simulator creates output.bin afresh: a cycle that writes
        // nothing cannot pass off the results of the one before.
        if (!remove_regular_file(output_file) || !write_operand_file(input_file, pair.a, pair.b)) return 1;
        if (int status = ending_status(run_command(simulator_command))) return status;
        std::array<uint32_t, result_words> results;
        if (!read_result_file(output_file, results)) return 1;
        pair_verdict verdict = evaluate_result(records, operation::add, pair.a, pair.b, results[1]);
        if (verdict.outcome == record_outcome::none) continue;
        if (!show(verdict.block)) return 1;
        if (verdict.outcome == record_outcome::stop) return 0;
    }
}
