// simulate --debug: the run held by a command console at the start and at
// every stop, with breakpoints and watchpoints (conditions, counts), frames
// of the calls, stepping over and out of them, expressions, changing the
// machine, source lines, and a look at the registers and memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "simulate/engines/engine.h"
#include "simulate/engines/run.h"

struct debug_settings {
    engine_kind engine = default_engine();
    // No command runs more than so many instructions at once.
    uint64_t max_instructions = no_limit;
    // `run`: the program loaded afresh, ready to run; an error, or empty.
    std::function<std::string()> restart;
    // Whether `trace on FILE` may create FILE (the fuzzer's sessions write
    // no file).
    bool trace_files = true;
};

// Runs the loaded program under the console until `quit` or the end of the
// console's input: aborted then (the statistics were shown if the program
// ended), or output_failed when standard output could not be written. Calls
// are tracked (engines/shadow_stack.h) from the start.
run_end debug_run(const debug_settings& settings);

// The console as before its first session: no points, displays or trace
// (for the fuzzer, which runs many sessions in one process).
void reset_debug_console();

// Whether an output of the console (a trace) could not be written: the
// process then ends with status 1, however the session ends.
bool debug_output_failed();

// For a SIGINT handler (async-signal-safe): true while the console waits for
// a command, where an interrupt does not end the session: the line being
// typed is dropped, and the console says how to leave.
bool interrupt_waiting_debug_console();
