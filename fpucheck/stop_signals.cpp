#include "fpucheck/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

volatile sig_atomic_t received = 0;
volatile sig_atomic_t running_group = 0;

// Notes the first signal and ends the running command: its results would
// be thrown away, and SIGKILL ends it at once whatever ./simulate does with
// signals, and without a word from it on the terminal.
void on_stop_signal(int signal_number) {
    int saved_errno = errno;
    if (received == 0) received = signal_number;
    if (running_group != 0) kill(-running_group, SIGKILL);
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
    running_group = group;
    // A signal that came before the group was known is acted on here.
    if (group != 0 && received != 0) kill(-group, SIGKILL);
}
