#include "testing/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

std::string program_path(const std::string& name) { return std::string(PROGRAM_DIR) + "/" + name; }

std::string helper_path(const std::string& name) { return std::string(HELPER_DIR) + "/" + name; }

namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// A started program's pid and, from the test's side, the pipes of its
// standard input, output and error.
struct started_program {
    pid_t pid;
    int input, output, error;
};

started_program start_program(const std::string& program, const std::vector<std::string>& args,
                              const fs::path& dir) {
    int in_pipe[2], out_pipe[2], err_pipe[2];
    // Close-on-exec, so that no other program started meanwhile holds them open.
    check(
        pipe2(in_pipe, O_CLOEXEC) == 0 && pipe2(out_pipe, O_CLOEXEC) == 0 && pipe2(err_pipe, O_CLOEXEC) == 0,
        "pipe");

    std::vector<std::string> argv_strings{program};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        if (chdir(dir.c_str()) != 0) _exit(126);
        // The parent ignores SIGPIPE (below); a program started from a shell
        // gets the default, and pipelines such as `yes | ...` rely on it.
        // The stop signals get it too, whatever the test runner inherited
        // (a run in the background of a script ignores SIGINT).
        for (int signal_number : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) signal(signal_number, SIG_DFL);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    // A write to a program that has ended must fail, not end the test.
    signal(SIGPIPE, SIG_IGN);
    return {pid, in_pipe[1], out_pipe[0], err_pipe[0]};
}

// The exit status, or 128 + the number of the signal that ended the program.
int status_of(int wstatus) { return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus); }

// Waits for the program to end; its status.
int wait_for(pid_t pid) {
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0) check(errno == EINTR, "waitpid");
    return status_of(wstatus);
}

}  // namespace

program_result run_program(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input, const fs::path& dir) {
    started_program child = start_program(program, args, dir);

    // Feed standard input and drain both outputs together, so that neither
    // side can block the other on a full pipe.
    fcntl(child.input, F_SETFL, O_NONBLOCK);
    program_result result{"", "", -1};
    size_t fed = 0;
    int in_fd = child.input;
    if (input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    int open_outputs = 2;
    while (open_outputs > 0 || in_fd >= 0) {
        pollfd fds[3] = {{child.output, POLLIN, 0}, {child.error, POLLIN, 0}, {in_fd, POLLOUT, 0}};
        if (poll(fds, in_fd >= 0 ? 3 : 2, -1) < 0) {
            if (errno == EINTR) continue;
            check(false, "poll");
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? result.out : result.err).append(buffer, n);
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                (i == 0 ? child.output : child.error) = -1;
                --open_outputs;
            }
        }
        if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(in_fd, input.data() + fed, input.size() - fed);
            if (n > 0) fed += n;
            if (fed == input.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                close(in_fd);
                in_fd = -1;
            }
        }
    }

    result.status = wait_for(child.pid);
    return result;
}

namespace {

constexpr int patience_ms = 60000;  // only ever reached by a program that hangs

// Appends what `fd` offers to `text` until `done` holds or the pipe ends
// (then fd is closed and set to -1), or patience runs out. True once `done`.
template <typename condition>
bool read_into(int& fd, std::string& text, condition done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
    while (!done()) {
        if (fd < 0) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p = {fd, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        check(ready >= 0, "poll");
        if (ready == 0) continue;
        char buffer[65536];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, n);
        } else if (n == 0 || errno != EINTR) {
            close(fd);
            fd = -1;
        }
    }
    return true;
}

void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

long processor_ticks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // After the command name in parentheses: state and ten more fields, then utime and stime.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string skipped;
    for (int i = 0; i < 11; ++i) fields >> skipped;
    long user = 0, system = 0;
    fields >> user >> system;
    return user + system;
}

bool wait_for_processor_ticks(pid_t pid, long ticks) {
    const long goal = processor_ticks(pid) + ticks;
    for (int waited_ms = 0; waited_ms < patience_ms; waited_ms += 5) {
        if (processor_ticks(pid) >= goal) return true;
        usleep(5000);
    }
    return false;
}

running_program::running_program(const std::string& program, const std::vector<std::string>& args,
                                 const fs::path& dir) {
    started_program child = start_program(program, args, dir);
    pid_ = child.pid;
    input_ = child.input;
    output_ = child.output;
    error_ = child.error;
}

running_program::~running_program() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        wait_for(pid_);
    }
    close_fd(input_);
    close_fd(output_);
    close_fd(error_);
}

void running_program::write_input(const std::string& text) {
    for (size_t fed = 0; fed < text.size();) {
        ssize_t n = write(input_, text.data() + fed, text.size() - fed);
        if (n < 0 && errno == EINTR) continue;
        check(n > 0, "write to the program");
        fed += n;
    }
}

bool running_program::read_output_until(const std::string& text) {
    return read_into(output_, out_, [&] { return out_.find(text) != std::string::npos; });
}

void running_program::close_output() { close_fd(output_); }

bool running_program::wait_for_cpu_ticks(long ticks) const { return wait_for_processor_ticks(pid_, ticks); }

void running_program::send(int signal_number) { check(kill(pid_, signal_number) == 0, "kill"); }

program_result running_program::finish() {
    close_fd(input_);
    // A program that has not ended after a minute is killed: status 137.
    int wstatus = 0;
    pid_t ended = 0;
    for (int waited_ms = 0; waited_ms < patience_ms; waited_ms += 5) {
        ended = waitpid(pid_, &wstatus, WNOHANG);
        if (ended != 0 && !(ended < 0 && errno == EINTR)) break;
        usleep(5000);
    }
    check(ended >= 0, "waitpid");
    program_result result{"", "", 0};
    if (ended == pid_) {
        result.status = status_of(wstatus);
    } else {
        kill(pid_, SIGKILL);
        result.status = wait_for(pid_);
    }
    pid_ = -1;
    read_into(output_, out_, [] { return false; });
    read_into(error_, result.err, [] { return false; });
    result.out = out_;
    return result;
}

temp_dir::temp_dir() {
    std::string pattern = (fs::temp_directory_path() / "tooltest-XXXXXX").string();
    check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    path_ = pattern;
}

temp_dir::~temp_dir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void temp_dir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream file(path_ / name, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + (path_ / name).string());
}

std::string temp_dir::read(const std::string& name) const {
    std::ifstream file(path_ / name, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + (path_ / name).string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool temp_dir::exists(const std::string& name) const { return fs::exists(path_ / name); }

std::vector<std::string> temp_dir::entries(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_ / folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int temp_dir::fifo_reader(const std::string& name) const {
    check(mkfifo((path_ / name).c_str(), 0600) == 0, "mkfifo");
    int fd = open((path_ / name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    check(fd >= 0, "open the FIFO");
    return fd;
}
