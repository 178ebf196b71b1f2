#include "fpucheck/command_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "fpucheck/stop_signals.h"

extern char** environ;

namespace {

const char shell[] = "/bin/sh";

// Waits for `pid` to end and reaps it. The group stays open to a stop signal
// until the child is known to have ended, and is closed before it is reaped,
// so that the signal can never reach a group whose number has been reused.
int wait_for(pid_t pid) {
    siginfo_t info;
    while (waitid(P_PID, pid, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    kill_on_stop(0);
    int status;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno == EINTR) continue;
        std::fprintf(stderr, "fpucheck: cannot wait for %s: %s\n", shell, std::strerror(errno));
        return -1;
    }
    return status;
}

}  // namespace

int run_command(const char* command) {
    // A group of its own: a signal for the whole job (Ctrl-C, timeout) reaches
    // fpucheck alone, which decides what becomes of the command. The child's
    // handlers go back to the defaults at the exec; what fpucheck inherited
    // as ignored stays ignored there too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    char* argv[] = {const_cast<char*>(shell), const_cast<char*>("-c"), const_cast<char*>(command), nullptr};
    pid_t pid;
    int error = posix_spawn(&pid, shell, nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        std::fprintf(stderr, "fpucheck: cannot start %s: %s\n", shell, std::strerror(error));
        return -1;
    }
    kill_on_stop(pid);
    return wait_for(pid);
}

bool interrupted(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT);
}
