// write_file: PUT's buffer, its writes, and the signal handlers that write it
// out when the process is ended.
//
// The buffer's fill level is published after each byte is stored, so a
// handler can write out exactly what PUT has appended with nothing but
// write(2), whatever the main code is doing: running, waiting at the
// console's prompt, or waiting for the step command. The one moment it
// cannot is a write(2) of the main code under way, whose result it does not
// know: then it only notes the signal and returns, and the main code ends
// the process as soon as that write returns (without SA_RESTART a write
// blocked on a pipe returns at once).
#include "simulate/core/write_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "files/output_file.h"

const char* write_file_name = "write_file";
const char* volatile signal_end_note = nullptr;

namespace {

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler may only use lock-free atomics");

constexpr int capacity = 1 << 16;
char held[capacity];
std::atomic<int> filled{0};   // bytes PUT into held; published after the byte is stored
std::atomic<int> written{0};  // of them, the bytes that write(2) has taken
int descriptor = -1;
std::atomic<int> first_error{0};
std::atomic<bool> writing{false};     // the main code is inside flush_write_file
std::atomic<int> deferred_signal{0};  // a termination signal that arrived meanwhile
std::atomic<bool> ending{false};      // the process is on its way out

const int termination_signals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t termination_signals_but(int signal) {
    sigset_t set;
    sigemptyset(&set);
    for (int s : termination_signals)
        if (s != signal) sigaddset(&set, s);
    return set;
}

// Writes out the held bytes that are not written yet; false when a write
// fails. Returns early (true) when a termination signal arrived meanwhile,
// so that the caller ends the process instead of waiting on a pipe.
bool write_held() {
    while (written < filled) {
        ssize_t n = ::write(descriptor, held + written, filled - written);
        if (n > 0) {
            written += static_cast<int>(n);
        } else if (n == 0 || errno != EINTR) {
            int none = 0;
            first_error.compare_exchange_strong(none, n == 0 ? EIO : errno);
            return false;
        }
        if (deferred_signal && !ending) return true;
    }
    return true;
}

const char* signal_name(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

// Builds a line from parts with nothing but async-signal-safe calls; a part
// that does not fit is cut, and the newline always fits.
class message_line {
public:
    void add(const char* part) {
        size_t n = std::min(std::strlen(part), sizeof text_ - 1 - length_);
        std::memcpy(text_ + length_, part, n);
        length_ += n;
    }
    void write_to(int fd) {
        text_[length_++] = '\n';
        [[maybe_unused]] ssize_t ignored = ::write(fd, text_, length_);
    }

private:
    char text_[4352];
    size_t length_ = 0;
};

// Writes out write_file, says so, and ends the process with the signal's
// status. Other termination signals wait (and die with the process); the
// same signal again finds the default action and ends it at once, for the
// case that write_file's reader is alive but never reads.
[[noreturn]] void end_on_signal(int signal) {
    ending = true;
    sigset_t others = termination_signals_but(signal);
    sigprocmask(SIG_BLOCK, &others, nullptr);

    message_line line;
    line.add("simulate: interrupted by ");
    line.add(signal_name(signal));
    if (descriptor >= 0) {
        bool complete = write_held() && first_error == 0;
        line.add("; ");
        line.add(write_file_name);
        line.add(complete ? " holds every byte PUT" : " lacks bytes PUT: a write to it failed");
    }
    if (const char* note = signal_end_note) line.add(note);
    line.write_to(STDERR_FILENO);
    output_file::remove_temporaries();

    // The handler has reset the signal to its default action.
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signal);
    sigprocmask(SIG_UNBLOCK, &own, nullptr);
    raise(signal);
    _exit(128 + signal);
}

// Ends the process as the console's 'a' does: write_file written out, no
// line unless that failed.
[[noreturn]] void abort_on_interrupt() {
    ending = true;
    sigset_t others = termination_signals_but(SIGINT);
    sigprocmask(SIG_BLOCK, &others, nullptr);
    output_file::remove_temporaries();
    if (descriptor >= 0 && !(write_held() && first_error == 0)) {
        message_line line;
        line.add("simulate: ");
        line.add(write_file_name);
        line.add(" lacks bytes PUT: a write to it failed");
        line.write_to(STDERR_FILENO);
        _exit(1);
    }
    _exit(0);
}

interrupt_meaning (*interrupt_hook)();

void on_termination_signal(int signal) {
    const interrupt_meaning meaning =
        signal == SIGINT && interrupt_hook ? interrupt_hook() : interrupt_meaning::end;
    if (meaning == interrupt_meaning::stop || meaning == interrupt_meaning::note) return;
    // Waiting for an answer the main code writes nothing (it flushed first).
    if (meaning == interrupt_meaning::abort) abort_on_interrupt();
    // From here on, as with SA_RESETHAND, the same signal again ends the
    // process at once.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(signal, &default_action, nullptr);
    if (writing) {
        deferred_signal = signal;
        return;
    }
    end_on_signal(signal);
}

void on_broken_pipe(int) {}  // the write that raised it fails with EPIPE

// Installs `handler` for `signal` unless the signal was inherited as ignored
// (nohup, or a background job of a script).
void install(int signal, void (*handler)(int), int flags, const sigset_t& mask) {
    struct sigaction inherited {};
    sigaction(signal, nullptr, &inherited);
    if (inherited.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    action.sa_mask = mask;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void attach_write_file(int fd, const char* name) {
    descriptor = fd;
    write_file_name = name;
    filled = 0;
    written = 0;
    first_error = 0;
}

bool put_byte(uint8_t byte) {
    int at = filled.load(std::memory_order_relaxed);
    if (at == capacity) {
        if (!flush_write_file()) return false;
        at = 0;
    }
    held[at] = static_cast<char>(byte);
    filled.store(at + 1, std::memory_order_release);
    return true;
}

bool flush_write_file() {
    writing = true;
    bool ok = write_held();
    if (deferred_signal) end_on_signal(deferred_signal);
    filled = 0;  // written out, or lost to the failed write
    written = 0;
    writing = false;
    if (deferred_signal) end_on_signal(deferred_signal);  // one that came after the writes
    return ok;
}

int write_file_error() { return first_error; }

bool restart_write_file() {
    flush_write_file();
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return true;
    return ftruncate(descriptor, 0) == 0 && lseek(descriptor, 0, SEEK_SET) == 0;
}

void handle_signals(interrupt_meaning (*on_interrupt)()) {
    interrupt_hook = on_interrupt;
    for (int signal : termination_signals) {
        // Each signal holds off the other two while its handler writes; the
        // same one again, reset to the default by the handler, ends the
        // process at once. A SIGINT that stops the run keeps the handler.
        install(signal, on_termination_signal, SA_NODEFER, termination_signals_but(signal));
    }
    sigset_t none;
    sigemptyset(&none);
    install(SIGPIPE, on_broken_pipe, SA_RESTART, none);
}
