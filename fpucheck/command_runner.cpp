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

int wait_command(pid_t pid) {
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
    return status;
}

void kill_command(pid_t pid) { kill(-pid, SIGKILL); }

bool interrupted(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT);
}
