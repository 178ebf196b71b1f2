// fpucheck: tests the processor's floating-point unit against the host.
//
// Without options, the classic endless test of the adder: each cycle draws a
// random operand pair, runs the test program fpucheck.bin on the simulator
// for it, and compares the processor's sum with the host's double sum. A new
// record error prints a report block; an error of one unit in the last place
// (100 %) ends the run with status 0. A simulator command that fails, data
// files that cannot be exchanged, or a report that cannot be written end it
// with status 1; SIGINT, SIGTERM and SIGHUP end it after the current cycle at
// the latest, with 128 + the signal's number.
//
// The options (see options.cpp) give the seed, bound the run by pairs or
// seconds with a summary at its end, choose the operations, and batch the
// pairs and spread them over several simulator runs at once. --vectors and
// --check-results serve the testbench of a hardware FPU instead: vectors
// from the model, and results held against it (vector_run.h).
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>

#include "cli/usage.h"
#include "fpucheck/options.h"
#include "fpucheck/run_folder.h"
#include "fpucheck/stop_signals.h"
#include "fpucheck/test_run.h"
#include "fpucheck/unit_operations.h"
#include "fpucheck/vector_run.h"

namespace {

const char lock_file[] = "fpucheck.lock";

}  // namespace

int main(int argc, char** argv) {
    std::optional<run_options> options = parse_options(argc, argv);
    if (!options) return 2;
    if (options->help) return std::fputs(usage_text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 2;
    if (options->version) print_version("fpucheck");
    if (!options->check_results.empty() || !options->vectors.empty()) {
        start_unit_model();
        if (!options->check_results.empty()) return check_results(options->check_results);
        uint32_t seed = options->seed.value_or(static_cast<uint32_t>(std::time(nullptr)));
        std::fprintf(stderr, "fpucheck: seed %u\n", seed);
        return write_vectors(options->vectors, options->vector_operations, options->pairs, seed);
    }
    int failure = options->bounded() ? 2 : 1;
    // `yes` in the simulator command ends by SIGPIPE, which the commands get
    // at its default. The classic run ends by it too when the reader of its
    // report goes away; a run with options says so and tidies up its private
    // folders. An inherited SIGCHLD ignored would reap the command before its
    // status could be read.
    std::signal(SIGPIPE, options->any ? SIG_IGN : SIG_DFL);
    std::signal(SIGCHLD, SIG_DFL);
    catch_stop_signals();
    // Several jobs work in private folders: the current one needs no lock.
    if (options->jobs == 1 && !lock_folder(lock_file)) return failure;
    if (!programs_present()) return failure;
    uint32_t seed = options->seed.value_or(static_cast<uint32_t>(std::time(nullptr)));
    // The classic run keeps its standard error quiet.
    if (options->any) std::fprintf(stderr, "fpucheck: seed %u\n", seed);
    return run_test(*options, seed, options->bounded() && isatty(STDERR_FILENO));
}
