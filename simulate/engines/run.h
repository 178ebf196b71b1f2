// The run loop: an engine executes, the step-mode console holds the stops
// that the program's messages ask for, and the run ends when an instruction
// leaves dpc at 0, when the console is told to abort, or at a stop request
// or the instruction limit. The tests and the fuzzers run through it;
// simulate runs through the debugger's run_in_console (debugger/stops.h).
#pragma once

#include <cstdint>

#include "simulate/engines/engine.h"

enum class run_end {
    ended,          // dpc 0: the statistics are due
    aborted,        // the console's 'a', or the end of its input
    output_failed,  // the console could not write standard output
    limit,          // the instruction limit ran out
    breakpoint,     // pc is at a breakpoint (stop_requests.h)
    watch,          // a STORE wrote a watched word
    interrupt,      // an interrupt was requested
    requested,      // a stop was requested (stop_requests.h's request_stop)
};

// Runs from pc with `engine` until the run ends, or for at most `limit`
// instructions (which it counts down) until a stop request.
run_end run(engine_kind engine, uint64_t& limit);
run_end run(engine_kind engine);
