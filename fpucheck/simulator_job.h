// One simulator run of a test run at a time: the folder it works in with its
// input.bin and output.bin, the pairs it was given, and its command while it
// runs. The classic run works in the current folder; each of several jobs
// works in a private folder of its own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "fpucheck/operands.h"

class simulator_job {
public:
    // In `folder`, made by make_private_folder, or "" for the current one.
    explicit simulator_job(std::string folder);
    // A private folder goes with everything in it.
    ~simulator_job();
    simulator_job(const simulator_job&) = delete;
    simulator_job& operator=(const simulator_job&) = delete;

    // Writes the pairs to input.bin, once output.bin is emptied, and starts
    // the simulator command on them. False, with a message, when it cannot.
    // `first` is the number of the first pair in the run, from 1.
    bool start(std::vector<operand_pair> pairs, uint64_t first);
    bool running() const { return pid_ > 0; }
    // Waits for the command, for `limit` seconds from its start at most (0:
    // no limit); its wait status, -1, or command_timed_out (command_runner.h)
    // when it was killed at the limit.
    int wait(double limit = 0);
    // Ends the command at once, and waits for it.
    void stop();
    // The result words of the pairs, read from output.bin after wait.
    bool read_results(std::vector<uint32_t>& words) const;
    const std::vector<operand_pair>& pairs() const { return pairs_; }
    uint64_t first_pair() const { return first_; }

private:
    std::string folder_, input_, output_;
    std::vector<operand_pair> pairs_;
    uint64_t first_ = 0;
    pid_t pid_ = 0;
    std::chrono::steady_clock::time_point started_;
};

// A new folder, private to this user, below $TMPDIR or /tmp, in which
// ./simulate and fpucheck.bin lead to those of the current folder. "" with a
// message when it cannot be made.
std::string make_private_folder();
