// A program in a pseudo-terminal of its own.
#include "testing/terminal_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int patience_ms = 60000;

}  // namespace

terminal_program::terminal_program(const std::string& program, const std::vector<std::string>& args,
                                   const std::filesystem::path& dir) {
    std::vector<std::string> argv_strings{program};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    struct winsize size {};
    size.ws_row = 50;
    size.ws_col = 200;
    pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (pid_ == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        for (int signal_number : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) signal(signal_number, SIG_DFL);
        setenv("TERM", "dumb", 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

terminal_program::~terminal_program() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(terminal_);
}

void terminal_program::type(const std::string& keys) {
    for (size_t fed = 0; fed < keys.size();) {
        ssize_t n = write(terminal_, keys.data() + fed, keys.size() - fed);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(std::string("write to the terminal: ") + std::strerror(errno));
        fed += static_cast<size_t>(n);
    }
}

bool terminal_program::read_until(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
    for (;;) {
        const size_t found = screen_.find(text, seen_);
        if (found != std::string::npos) {
            seen_ = found + text.size();
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p = {terminal_, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[4096];
        ssize_t n = read(terminal_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // EIO: the program has closed the terminal
        screen_.append(buffer, static_cast<size_t>(n));
    }
}

int terminal_program::finish() {
    int wstatus = 0;
    for (int waited_ms = 0; waited_ms < patience_ms; waited_ms += 5) {
        // What the program writes meanwhile must not block it on a full terminal.
        char buffer[4096];
        pollfd p = {terminal_, POLLIN, 0};
        if (poll(&p, 1, 0) > 0) {
            ssize_t n = read(terminal_, buffer, sizeof buffer);
            if (n > 0) screen_.append(buffer, static_cast<size_t>(n));
        }
        pid_t ended = waitpid(pid_, &wstatus, WNOHANG);
        if (ended == pid_) {
            pid_ = -1;
            return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        }
        usleep(5000);
    }
    return -1;
}
