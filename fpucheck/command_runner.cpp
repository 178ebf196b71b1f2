#include "fpucheck/command_runner.h"

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fpucheck/stop_signals.h"

extern char** environ;

namespace {

const char shell[] = "/bin/sh";

// Whether the command `pid` ends before `deadline`. A stop signal that
// comes meanwhile kills it (stop_signals.h), so that the wait ends soon.
bool ends_before(pid_t pid, command_clock::time_point deadline) {
    // By its system call: glibc 2.36's declaration lacks C linkage for C++.
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return true;  // a kernel without pidfds: waited for without a limit
    bool ended = false;
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - command_clock::now());
        if (left.count() <= 0) break;
        pollfd ready = {fd, POLLIN, 0};
        int n = poll(&ready, 1, static_cast<int>(std::min<int64_t>(left.count(), INT32_MAX)));
        if (n > 0) {
            ended = true;
            break;
        }
        if (n < 0 && errno != EINTR) {
            ended = true;  // cannot watch it: waited for without a limit
            break;
        }
    }
    close(fd);
    return ended;
}

}  // namespace

pid_t start_command(const char* command, const char* folder) {
    // A group of its own: a signal for the whole job (Ctrl-C, timeout) reaches
    // fpucheck alone, which decides what becomes of the command. The child's
    // handlers go back to the defaults at the exec, and so does SIGPIPE, which
    // fpucheck may ignore for itself: `yes` ends by it. What fpucheck
    // inherited as ignored otherwise stays ignored there too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (folder != nullptr) posix_spawn_file_actions_addchdir_np(&actions, folder);
    char* argv[] = {const_cast<char*>(shell), const_cast<char*>("-c"), const_cast<char*>(command), nullptr};
    pid_t pid;
    int error = posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        std::fprintf(stderr, "fpucheck: cannot start %s: %s\n", shell, std::strerror(error));
        return -1;
    }
    kill_on_stop(pid);
    return pid;
}

int wait_command(pid_t pid, std::optional<command_clock::time_point> deadline) {
    bool timed_out = deadline && !ends_before(pid, *deadline);
    if (timed_out) kill_command(pid);
    // The group stays open to a stop signal until the child is known to have
    // ended, and is closed before it is reaped, so that the signal can never
    // reach a group whose number has been reused.
    siginfo_t info;
    while (waitid(P_PID, pid, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    forget_on_stop(pid);
    int status;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno == EINTR) continue;
        std::fprintf(stderr, "fpucheck: cannot wait for %s: %s\n", shell, std::strerror(errno));
        return -1;
    }
    return timed_out ? command_timed_out : status;
}

void kill_command(pid_t pid) { kill(-pid, SIGKILL); }

bool interrupted(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT);
}
