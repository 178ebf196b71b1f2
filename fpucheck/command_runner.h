// Runs the shell command of a test cycle and waits for it, so that the
// program's own signal handlers stay in force meanwhile (the C library's
// system() would ignore SIGINT in the caller until the command ends).
#pragma once

// Runs `command` through /bin/sh -c in a process group of its own, which a
// stop signal kills at once (see stop_signals.h), and waits for it. Returns
// its wait status, or -1 with a message on standard error when the shell
// cannot be started.
int run_command(const char* command);

// Whether a wait status shows an interrupted command: a shell that died of
// SIGINT, or one that returns the status of a command that did.
bool interrupted(int status);
