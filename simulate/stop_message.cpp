// The texts of the stops.
#include "simulate/stop_message.h"

#include <cstdio>

#include "simulate/image_symbols.h"
#include "simulate/machine.h"
#include "simulate/stop_requests.h"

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
    }
    return "";
}

std::string stop_message(run_end end) {
    switch (end) {
        case run_end::limit: return stop_message(stop_reason::limit);
        case run_end::breakpoint: return stop_message(stop_reason::breakpoint);
        case run_end::watch: return stop_message(stop_reason::watch);
        case run_end::interrupt: return stop_message(stop_reason::interrupt);
        case run_end::ended:
        case run_end::aborted:
        case run_end::output_failed: return "";
    }
    return "";
}
