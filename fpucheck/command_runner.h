// Runs the shell commands of a test cycle and waits for them, so that the
// program's own signal handlers stay in force meanwhile (the C library's
// system() would ignore SIGINT in the caller until the command ends).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>

// Starts `command` through /bin/sh -c in a process group of its own, which a
// stop signal kills at once (see stop_signals.h), with `folder` as its
// working directory (nullptr: the current one). Returns the shell's process
// number, or -1 with a message on standard error when it cannot be started.
pid_t start_command(const char* command, const char* folder);

using command_clock = std::chrono::steady_clock;

// wait_command's result for a command that was still running at its
// deadline.
constexpr int command_timed_out = -2;

// Waits for a started command to end and returns its wait status, or -1
// with a message on standard error. A command still running at `deadline`
// is killed with its whole group, reaped, and command_timed_out returned.
int wait_command(pid_t pid, std::optional<command_clock::time_point> deadline = std::nullopt);

// Ends a started command at once; wait_command still reaps it.
void kill_command(pid_t pid);

// Whether a wait status shows an interrupted command: a shell that died of
// SIGINT, or one that returns the status of a command that did.
bool interrupted(int status);
