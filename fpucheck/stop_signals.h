// SIGINT, SIGTERM and SIGHUP end a run after its current cycle at the latest:
// the handler notes the signal, and kills the commands of the cycle, should
// any run, so that the run need not wait for them.
#pragma once

#include <sys/types.h>

// The most commands that can be watched at once.
constexpr int watched_groups = 256;

// Installs the handler for each of the three that was not ignored when the
// program started (under nohup, a hang-up stays ignored).
void catch_stop_signals();

// The first stop signal received, or 0.
int stop_signal();

// From now on a stop signal kills process group `group` at once, as does one
// that has come already; until forget_on_stop(group). At most watched_groups
// at a time.
void kill_on_stop(pid_t group);
void forget_on_stop(pid_t group);
