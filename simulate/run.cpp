// The run loop and the choice of engine.
#include "simulate/run.h"

#include <cstring>
#include <string>

#include "simulate/console.h"
#include "simulate/machine.h"
#include "simulate/stop_message.h"
#include "simulate/stop_requests.h"
#include "simulate/trace.h"

const char* engine_name(engine_kind engine) { return engine == engine_kind::fast ? "fast" : "reference"; }

std::optional<engine_kind> engine_named(const char* name) {
    for (engine_kind engine : {engine_kind::fast, engine_kind::reference})
        if (std::strcmp(name, engine_name(engine)) == 0) return engine;
    return std::nullopt;
}

stop_reason execute(engine_kind engine, uint64_t& limit) {
    // Without a limit nothing is counted down, so that the next call still
    // finds none.
    uint64_t unlimited = no_limit;
    uint64_t& left = limit == no_limit ? unlimited : limit;
    engine_running = 1;
    stop_reason why = tracing()                     ? run_traced(left)
                      : engine == engine_kind::fast ? run_blocks(left)
                                                    : run_reference(left);
    engine_running = 0;
    if (why == stop_reason::message && status == interrupt_status) {
        // The request's own status, not a message of the program.
        status = nullptr;
        why = stop_before_instruction(left, true).value_or(stop_reason::interrupt);
    }
    return why;
}

run_end run(engine_kind engine, uint64_t& limit) {
    for (;;) {
        switch (execute(engine, limit)) {
            case stop_reason::message:
                switch (step_console()) {
                    case console_answer::abort: return run_end::aborted;
                    case console_answer::output_failed: return run_end::output_failed;
                    case console_answer::go_on: break;
                }
                // The instruction shown may have been the last one.
                if (dpc == 0) return run_end::ended;
                break;
            case stop_reason::ended: return run_end::ended;
            case stop_reason::limit: return run_end::limit;
            case stop_reason::breakpoint: return run_end::breakpoint;
            case stop_reason::watch: return run_end::watch;
            case stop_reason::interrupt: return run_end::interrupt;
        }
    }
}

run_end run(engine_kind engine) {
    uint64_t unlimited = no_limit;
    return run(engine, unlimited);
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
