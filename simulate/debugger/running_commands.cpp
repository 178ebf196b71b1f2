// The commands that run the program: step, next, finish, continue, until,
// run; and the run they share, which passes over the points that do not
// stop it and reports the stop.
#include <cstdio>

#include "isa/codes.h"
#include "simulate/core/console.h"
#include "simulate/core/statistics.h"
#include "simulate/debugger/console_commands.h"
#include "simulate/debugger/debug_display.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/debugger/source_lines.h"
#include "simulate/debugger/stops.h"
#include "simulate/engines/shadow_stack.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"

namespace console {

namespace {

void report_end() {
    session.program_ended = true;
    print("The program has ended; its statistics:");
    print_statistics();
}

// The message of a point that stopped the run.
std::string hit_message(const point_hit& hit) {
    const debug_point* p = find_point(hit.number);
    if (!p) return "";
    std::string name = point_name(p->kind);
    if (p->temporary) name = "Temporary b" + name.substr(1);  // only breakpoints are temporary
    switch (p->kind) {
        case point_kind::breakpoint:
            return "Message: " + name + " at " + address_text(p->address) + " detected";
        case point_kind::value_watchpoint:
            return "Message: " + name + " on " + p->watched->text() + ": " + hex(hit.before) + " -> " +
                   hex(hit.after);
        default: break;
    }
    const std::string at = "Message: " + name + " at " + address_text(p->address) + ": ";
    if (hit.read) return at + (p->kind == point_kind::access_watchpoint ? "read " : "") + hex(hit.after);
    return at + hex(hit.before) + " -> " + hex(hit.after);
}

// Whether a stop of the engines is one that the run goes on over: a point
// whose condition is false, or that has hits to ignore. The hits that do
// stop it are kept for the report.
bool passes_over(stop_reason why, bool returned, std::vector<point_hit>& hits, std::string& error) {
    if (why != stop_reason::breakpoint && why != stop_reason::watch && why != stop_reason::requested)
        return false;
    hits = stopping_hits(why, error);
    return hits.empty() && error.empty() && !returned;
}

}  // namespace

void show_position() {
    print("=> " + address_text(static_cast<uint32_t>(pc)) + ": " + hex(mem[pc & address_mask]) + "  " +
          disassembly_at(static_cast<uint32_t>(pc) & address_mask));
    if (std::optional<std::string> line = source_line_at(static_cast<uint32_t>(pc) & address_mask))
        print(*line);
    show_displays();
}

run_result run_program(const run_request& request) {
    const uint64_t count = request.count;
    const std::optional<uint32_t> until = request.until;
    if (session.program_ended) return {"the program has ended and cannot run on ('run' starts it again)"};
    // A breakpoint of the user's own stays when the run to it ends.
    const bool temporary = until && !breakpoint_at(*until);
    if (temporary) set_breakpoint(*until);
    stop_when_depth_below(request.stop_below);
    points_resume();
    // The limit's stop is a message where it cuts a command short.
    const bool limited = count > session.instruction_limit;
    uint64_t left = limited ? session.instruction_limit : count;
    stop_reason why;
    bool returned = false;
    std::vector<point_hit> hits;
    std::string error;
    for (bool first = true;; first = false) {
        const bool here = first && request.breakpoint_here && breakpoint_at(static_cast<uint32_t>(pc));
        why = here ? stop_reason::breakpoint : execute(session.engine, left);
        returned = why == stop_reason::requested && take_return_stop();
        if (why == stop_reason::breakpoint && temporary && static_cast<uint32_t>(pc) == *until) break;
        if (!passes_over(why, returned, hits, error)) break;
    }
    if (temporary) clear_breakpoint(*until);
    stop_when_depth_below(0);

    session.selected_frame = 0;
    session.listed_up_to.reset();
    session.last_breakpoint.reset();
    run_result result{error, false};
    if (why == stop_reason::ended) {
        report_end();
        return result;
    }
    result.arrived = (why == stop_reason::limit && !limited) ||
                     (why == stop_reason::breakpoint && temporary && static_cast<uint32_t>(pc) == *until) ||
                     (returned && hits.empty());
    if (result.arrived && request.quiet) return result;
    for (const point_hit& hit : hits) {
        print(hit_message(hit));
        if (const debug_point* p = find_point(hit.number); p && p->kind == point_kind::breakpoint)
            session.last_breakpoint = hit.number;
    }
    delete_temporary(hits);
    if (why == stop_reason::limit && limited) std::printf("%s", stop_message(why).c_str());
    if (why == stop_reason::interrupt) std::printf("%s", stop_message(why).c_str());
    if (why == stop_reason::message) {
        std::printf("%s", stop_message(why).c_str());
        messages_shown();
        status = nullptr;  // the console holds the run; the engines run freely between its stops
        if (dpc == 0) {
            report_end();
            return result;
        }
    }
    show_position();
    return result;
}

namespace {

std::optional<uint64_t> count_argument(std::string_view text, command_error& error) {
    text = trimmed(text);
    if (text.empty()) return 1;
    std::optional<uint32_t> n = read_number(text);
    if (!n || *n == 0) {
        error = quoted(text) + " is not a count (a whole number from 1)";
        return std::nullopt;
    }
    return *n;
}

}  // namespace

command_error step_command(std::string_view arguments) {
    command_error error;
    std::optional<uint64_t> count = count_argument(arguments, error);
    if (!count) return error;
    return run_program({.count = *count}).error;
}

// Over a call: a JAL that links a register runs until its frame returns,
// however deep the program goes meanwhile; anything else is one step.
command_error next_command(std::string_view arguments) {
    command_error error;
    std::optional<uint64_t> count = count_argument(arguments, error);
    if (!count) return error;
    for (uint64_t i = 0; i < *count; ++i) {
        const uint32_t word = mem[pc & address_mask];
        if (op(word) != opcode::JAL || rt(word) == 0) {
            run_result result = run_program({.count = 1});
            if (!result.error.empty() || !result.arrived) return result.error;
            continue;
        }
        // The call made, its frame is the one to wait for; a breakpoint at
        // the function's first word stops there as anywhere in it.
        run_result call = run_program({.count = 1, .quiet = true});
        if (!call.error.empty() || !call.arrived) return call.error;
        run_result result = run_program({.stop_below = call_depth(), .breakpoint_here = true});
        if (!result.error.empty() || !result.arrived) return result.error;
    }
    return {};
}

command_error finish_command(std::string_view) {
    const size_t n = session.selected_frame;
    if (n + 1 >= frame_count() && call_depth() <= n)
        return "'finish' needs a frame that was called: #" + std::to_string(n) + " is the outermost";
    print("Run till exit from " + frame_line(n));
    const size_t depth = call_depth() - n;
    run_result result = run_program({.stop_below = depth});
    if (result.arrived) print("Value returned: " + value_line("a1", reg[first_argument_register]));
    return result.error;
}

command_error continue_command(std::string_view arguments) {
    command_error error;
    std::optional<uint64_t> count = count_argument(arguments, error);
    if (!count) return error;
    if (*count > 1) {
        debug_point* p = session.last_breakpoint ? find_point(*session.last_breakpoint) : nullptr;
        if (!p) return "'continue N' ignores the breakpoint of the last stop, and it stopped at none";
        p->ignore_count = *count - 1;
        print("Will ignore the next " + std::to_string(*count - 1) + (*count == 2 ? " hit" : " hits") +
              " of Breakpoint " + std::to_string(p->number) + ".");
    }
    return run_program({}).error;
}

command_error until_command(std::string_view arguments) {
    if (trimmed(arguments).empty()) return next_command("");
    location place = parse_location(arguments);
    if (!place.error.empty()) return place.error;
    return run_program({.until = place.address}).error;
}

command_error run_command(std::string_view) {
    if (!session.restart) return "this run cannot start again";
    if (std::string error = session.restart(); !error.empty()) return error;
    session.program_ended = false;
    clear_call_stack();
    print("The program starts again from a fresh load of its image.");
    return run_program({}).error;
}

}  // namespace console
