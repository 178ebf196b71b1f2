// fpucheck: tests the processor's floating-point addition without end.
//
// Each cycle draws a random operand pair, runs the test program fpucheck.bin
// on the simulator for it, and compares the processor's sum with the host's
// double sum. A new record error prints a report block; an error of one unit
// in the last place (100 %) ends the run with status 0. A simulator command
// that fails, or data files that cannot be exchanged, end it with status 1.
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "data_files.h"
#include "evaluation.h"
#include "mersenne_twister.h"
#include "operands.h"
#include "report.h"

namespace {

const char input_file[] = "input.bin";
const char output_file[] = "output.bin";
// Every step-mode prompt of the run is answered 'a': a program that reads
// past its input ends there with status 0.
const char simulator_command[] = "yes a | ./simulate fpucheck.bin input.bin output.bin > /dev/null";

// Standard output is flushed after every piece of the report, so that an
// interrupted run leaves the whole report in a pipe or a file.
void show(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace

int main() {
    // `yes` in the simulator command ends by SIGPIPE; a disposition to ignore
    // it, inherited from whoever started us, would pass on to it and make it
    // complain on every cycle.
    std::signal(SIGPIPE, SIG_DFL);
    error_records records;
    mtsrand(static_cast<uint32_t>(std::time(nullptr)));
    show(report_title);
    show("\n");
    for (;;) {
        operand_pair pair = draw_pair();
        if (!write_operand_file(input_file, pair.a, pair.b)) return 1;
        if (std::system(simulator_command) != 0) return 1;
        std::array<uint32_t, result_words> results;
        if (!read_result_file(output_file, results)) return 1;
        pair_verdict verdict = evaluate_pair(records, pair.a, pair.b, results[1]);
        if (verdict.outcome == record_outcome::none) continue;
        show(verdict.block.c_str());
        if (verdict.outcome == record_outcome::stop) return 0;
    }
}
