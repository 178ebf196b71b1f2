// The run loop.
#include "simulate/engines/run.h"

#include "simulate/core/console.h"
#include "simulate/machine.h"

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
            case stop_reason::requested: return run_end::requested;
        }
    }
}

run_end run(engine_kind engine) {
    uint64_t unlimited = no_limit;
    return run(engine, unlimited);
}
