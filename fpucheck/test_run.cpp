#include "fpucheck/test_run.h"

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fpucheck/command_runner.h"
#include "fpucheck/data_files.h"
#include "fpucheck/mersenne_twister.h"
#include "fpucheck/progress.h"
#include "fpucheck/report.h"
#include "fpucheck/simulator_job.h"
#include "fpucheck/stop_signals.h"
#include "fpucheck/summary.h"

namespace {

using run_clock = std::chrono::steady_clock;

enum class run_end { going_on, all_tested, time_up, threshold, signal, failure };

class test_run {
public:
    test_run(const run_options& options, uint32_t seed, bool progress);
    int run();

private:
    bool more_wanted() const;
    double elapsed() const { return std::chrono::duration<double>(run_clock::now() - start_).count(); }
    bool start_batch(simulator_job& job);
    run_end after_command(int status, const simulator_job& job);
    run_end evaluate(const std::vector<operand_pair>& pairs, const std::vector<uint32_t>& words);
    run_end cycle();
    bool show(const std::string& text);
    int status_of(run_end end) const;
    std::string ending_text(run_end end) const;

    const run_options& options_;
    run_tally tally_;
    progress_meter progress_;
    std::vector<std::unique_ptr<simulator_job>> jobs_;
    run_clock::time_point start_;
    uint64_t drawn_ = 0;
    uint64_t blocks_ = 0;
    operation stopped_by_ = operation::add;
    int signal_ = 0;
    bool output_lost_ = false;
};

// Standard output is flushed after the title and after every block, so that
// an interrupted run leaves the whole report in a pipe or a file. A report
// that cannot be written ends the run: it would be lost otherwise.
bool test_run::show(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
    std::fprintf(stderr, "fpucheck: cannot write standard output: %s\n", std::strerror(errno));
    output_lost_ = true;
    return false;
}

test_run::test_run(const run_options& options, uint32_t seed, bool progress)
    : options_(options), progress_(progress) {
    tally_.seed = seed;
    tally_.operations = options.operations;
    for (operation op : options.operations) {
        double threshold = options.max_error.value_or(info(op).threshold);
        tally_.tallies[static_cast<int>(op)].records.threshold = threshold;
    }
}

bool test_run::more_wanted() const {
    return stop_signal() == 0 && (options_.pairs == 0 || drawn_ < options_.pairs) &&
           (options_.seconds == 0 || elapsed() < options_.seconds);
}

bool test_run::start_batch(simulator_job& job) {
    uint64_t count = options_.batch;
    if (options_.pairs != 0) count = std::min(count, options_.pairs - drawn_);
    std::vector<operand_pair> pairs(count);
    for (operand_pair& pair : pairs) pair = draw_pair();
    uint64_t first = drawn_ + 1;
    drawn_ += count;
    return job.start(std::move(pairs), first);
}

// How the run goes on after the command of `job` returned `status`: a stop
// signal or an interrupted command end it as the signal does, a failing
// command or one that outran the cycle timeout as a failure. The classic run
// says nothing of the failure; with options the status is named.
run_end test_run::after_command(int status, const simulator_job& job) {
    if (stop_signal() != 0 && status != 0)
        signal_ = stop_signal();
    else if (interrupted(status))
        signal_ = SIGINT;
    if (signal_ != 0) return run_end::signal;
    if (status == 0) return run_end::going_on;
    if (status == command_timed_out) {
        uint64_t first = job.first_pair(), last = first + job.pairs().size() - 1;
        std::fprintf(stderr,
                     "fpucheck: cycle %llu (pairs %llu to %llu) ran longer than the cycle timeout of %g "
                     "seconds; its simulator command was killed\n",
                     static_cast<unsigned long long>((first - 1) / options_.batch + 1),
                     static_cast<unsigned long long>(first), static_cast<unsigned long long>(last),
                     options_.cycle_limit());
        return run_end::failure;
    }
    if (!options_.any || status == -1) return run_end::failure;  // -1 has had its message
    if (WIFEXITED(status))
        std::fprintf(stderr, "fpucheck: the simulator command failed with status %d\n", WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        std::fprintf(stderr, "fpucheck: the simulator command was killed by signal %d\n", WTERMSIG(status));
    return run_end::failure;
}

// The batch's results in pair order, the operations of a pair in table order.
run_end test_run::evaluate(const std::vector<operand_pair>& pairs, const std::vector<uint32_t>& words) {
    for (size_t i = 0; i < pairs.size(); ++i) {
        uint64_t number = ++tally_.tested;
        for (operation op : tally_.operations) {
            operation_tally& tally = tally_.tallies[static_cast<int>(op)];
            uint32_t r = words[i * result_words + info(op).result_word];
            pair_verdict verdict = evaluate_result(tally.records, op, pairs[i].a, pairs[i].b, r);
            count_result(tally, verdict, number, pairs[i]);
            if (verdict.outcome == record_outcome::none) continue;
            ++blocks_;
            progress_.clear();
            if (!show(verdict.block)) return run_end::failure;
            if (verdict.outcome == record_outcome::stop) {
                stopped_by_ = op;
                return run_end::threshold;
            }
        }
    }
    return run_end::going_on;
}

// Starts every job, then takes their results in the order of the batches:
// job i runs batches i, i + N, i + 2N ..., and gets its next batch once its
// last one is evaluated.
run_end test_run::cycle() {
    for (auto& job : jobs_)
        if (more_wanted() && !start_batch(*job)) return run_end::failure;
    std::vector<uint32_t> words;
    for (size_t next = 0; jobs_[next]->running(); next = (next + 1) % jobs_.size()) {
        simulator_job& job = *jobs_[next];
        run_end end = after_command(job.wait(options_.cycle_limit()), job);
        if (end != run_end::going_on) return end;
        if (!job.read_results(words)) return run_end::failure;
        end = evaluate(job.pairs(), words);
        if (end != run_end::going_on) return end;
        progress_.update({tally_.tested, options_.pairs, elapsed(), options_.seconds, blocks_});
        if (more_wanted() && !start_batch(job)) return run_end::failure;
    }
    if (stop_signal() != 0) {
        signal_ = stop_signal();
        return run_end::signal;
    }
    return options_.pairs != 0 && drawn_ >= options_.pairs ? run_end::all_tested : run_end::time_up;
}

int test_run::status_of(run_end end) const {
    switch (end) {
        case run_end::going_on:
        case run_end::all_tested:
        case run_end::time_up: return 0;
        case run_end::threshold: return options_.bounded() ? 1 : 0;
        case run_end::signal: return 128 + signal_;
        case run_end::failure: break;
    }
    return options_.bounded() ? 2 : 1;
}

std::string test_run::ending_text(run_end end) const {
    switch (end) {
        case run_end::going_on:
        case run_end::all_tested: return "all pairs tested";
        case run_end::time_up: return "time is up";
        case run_end::threshold: return std::string(info(stopped_by_).name) + " reached its threshold";
        case run_end::signal: return "stopped by signal " + std::to_string(signal_);
        case run_end::failure: break;
    }
    return "failed";
}

int test_run::run() {
    if (options_.jobs == 1) {
        jobs_.push_back(std::make_unique<simulator_job>(""));
    } else {
        for (int i = 0; i < options_.jobs; ++i) {
            std::string folder = make_private_folder();
            if (folder.empty()) return status_of(run_end::failure);
            jobs_.push_back(std::make_unique<simulator_job>(folder));
        }
    }
    mtsrand(tally_.seed);
    if (!show(std::string(report_title) + "\n")) return status_of(run_end::failure);
    start_ = run_clock::now();
    run_end end = cycle();
    for (auto& job : jobs_) job->stop();
    progress_.clear();
    tally_.seconds = elapsed();
    if (options_.bounded() && !output_lost_ && !show(summary_text(tally_, ending_text(end))) &&
        end != run_end::signal)
        end = run_end::failure;
    return status_of(end);
}

}  // namespace

int run_test(const run_options& options, uint32_t seed, bool progress) {
    return test_run(options, seed, progress).run();
}
