// The texts of the stops, and the run that shows every one.
#include "simulate/debugger/stops.h"

#include <cstdio>

#include "simulate/core/console.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/debugger/trace.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"

std::string stop_message(stop_reason why) {
    switch (why) {
        case stop_reason::message: return status ? status : "";
        case stop_reason::ended: return "";
        case stop_reason::limit: return "Message: Instruction limit reached\n";
        case stop_reason::breakpoint:
            return "Message: Breakpoint at " + location_text(static_cast<uint32_t>(pc)) + " detected\n";
        case stop_reason::watch: {
            char values[40];
            watch_change change = watch_hit_change();
            std::snprintf(values, sizeof values, ": 0x%08X -> 0x%08X\n", change.before, change.after);
            return "Message: Watchpoint at " + location_text(watch_hit_address()) + values;
        }
        case stop_reason::interrupt: return "Message: Interrupted\n";
        case stop_reason::requested: return "";  // the debugger, which asked for it, tells why
    }
    return "";
}

run_end run_in_console(engine_kind engine, uint64_t max_instructions) {
    static std::string stop_text;  // what status shows at a stop of a request
    uint64_t left = max_instructions;
    bool leaving_breakpoint = false;  // pc is at the breakpoint just shown
    for (;;) {
        // The engines pass over a breakpoint where they start, so that a run
        // can leave one; one reached by a message stop is shown here.
        const bool breakpoint_here =
            !status && !leaving_breakpoint && breakpoint_at(static_cast<uint32_t>(pc));
        const stop_reason why = breakpoint_here ? stop_reason::breakpoint : execute(engine, left);
        leaving_breakpoint = why == stop_reason::breakpoint;
        if (why == stop_reason::ended) return run_end::ended;
        if (why != stop_reason::message) {
            stop_text = stop_message(why);
            status = stop_text.c_str();
        }
        flush_trace();
        switch (step_console()) {
            case console_answer::abort: return run_end::aborted;
            case console_answer::output_failed: return run_end::output_failed;
            case console_answer::go_on: break;
        }
        if (why == stop_reason::limit) left = max_instructions;
        // The instruction shown may have been the last one.
        if (why == stop_reason::message && dpc == 0) return run_end::ended;
    }
}
