// simulate --debug: the run held by a command console at the start and at
// every stop, with breakpoints, watchpoints, stepping and a look at the
// registers and memory.
#pragma once

#include <cstdint>

#include "simulate/engines/engine.h"
#include "simulate/engines/run.h"

// Runs the loaded program under the console until `quit` or the end of the
// console's input: aborted then (the statistics were shown if the program
// ended), or output_failed when standard output could not be written. With
// `max_instructions`, no command runs more than so many instructions at once.
run_end debug_run(engine_kind engine, uint64_t max_instructions = no_limit);

// For a SIGINT handler (async-signal-safe): true while the console waits for
// a command, where an interrupt ends the run like `quit`.
bool interrupt_waiting_debug_console();
