#include "fpucheck/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

volatile sig_atomic_t received = 0;
// The groups to kill; 0 marks a free place. Only the main flow writes them,
// the handler only reads.
volatile sig_atomic_t running_groups[watched_groups] = {};

// Notes the first signal and ends the running commands: their results would
// be thrown away, and SIGKILL ends them at once whatever ./simulate does with
// signals, and without a word from it on the terminal.
void on_stop_signal(int signal_number) {
    int saved_errno = errno;
    if (received == 0) received = signal_number;
    for (volatile sig_atomic_t& group : running_groups)
        if (group != 0) kill(-group, SIGKILL);
    errno = saved_errno;
}

}  // namespace

void catch_stop_signals() {
    struct sigaction action = {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a report being written to a slow pipe must not fail
    // half-way because the signal came in.
    action.sa_flags = SA_RESTART;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction inherited;
        if (sigaction(signal_number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal_number, &action, nullptr);
    }
}

int stop_signal() { return received; }

void kill_on_stop(pid_t group) {
    for (volatile sig_atomic_t& place : running_groups) {
        if (place == 0) {
            place = group;
            break;
        }
    }
    // A signal that came before the group was known is acted on here.
    if (received != 0) kill(-group, SIGKILL);
}

void forget_on_stop(pid_t group) {
    for (volatile sig_atomic_t& place : running_groups)
        if (place == group) place = 0;
}
