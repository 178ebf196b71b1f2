// SIGINT, SIGTERM and SIGHUP end a run after its current cycle at the latest:
// the handler notes the signal, and kills the command of the cycle, should
// one run, so that the run need not wait for it.
#pragma once

#include <sys/types.h>

// Installs the handler for each of the three that was not ignored when the
// program started (under nohup, a hang-up stays ignored).
void catch_stop_signals();

// The first stop signal received, or 0.
int stop_signal();

// While `group` is not 0, a stop signal kills that process group at once,
// as does one that has come already.
void kill_on_stop(pid_t group);
