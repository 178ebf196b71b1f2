// simulate --debug: the command console that holds the run at its start and
// at every stop. Each command is one row of `commands`, its handler beside it.
#include "simulate/debugger/debug_console.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/output_file.h"
#include "isa/codes.h"
#include "simulate/core/console.h"
#include "simulate/core/statistics.h"
#include "simulate/core/write_file.h"
#include "simulate/debugger/command_input.h"
#include "simulate/debugger/debug_display.h"
#include "simulate/debugger/debug_points.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/debugger/stops.h"
#include "simulate/debugger/trace.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"

namespace {

using arguments = std::vector<std::string_view>;
// What went wrong with a command, naming the value at fault; empty when it worked.
using command_error = std::string;

engine_kind engine;
uint64_t instruction_limit;  // the most instructions one command runs
bool program_ended;
volatile std::sig_atomic_t waiting_for_command;
bool quit_requested;

void print(const std::string& line) { std::printf("%s\n", line.c_str()); }

void print_position() { print(position_line(static_cast<uint32_t>(pc), mem[pc & address_mask])); }

void report_end() {
    program_ended = true;
    print("The program has ended; its statistics:");
    print_statistics();
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The word at pc is about to run. No message is due where the run stopped as
// asked: at `arrived`, the place that a run to it stopped at by a breakpoint
// of its own, or after the instructions a step asked for, unless they were
// `limited` by the instruction limit.
void report_stop(stop_reason why, std::optional<uint32_t> arrived, bool limited) {
    if (why == stop_reason::ended) return report_end();
    const bool as_asked = (why == stop_reason::limit && !limited) ||
                          (why == stop_reason::breakpoint && static_cast<uint32_t>(pc) == arrived);
    if (!as_asked) std::printf("%s", stop_message(why).c_str());
    if (why == stop_reason::message) {
        messages_shown();
        status = nullptr;  // the console holds the run; the engines run freely between its stops
        if (dpc == 0) return report_end();
    }
    print_position();
}

// Runs at most `count` instructions, or, with `until`, as far as that
// address, and tells where the run stopped and why.
command_error run_for(uint64_t count, std::optional<uint32_t> until = std::nullopt) {
    if (program_ended) return "the program has ended and cannot run on (quit leaves the console)";
    // A breakpoint of the user's own stays when the run to it ends.
    const bool temporary = until && !breakpoint_at(*until);
    if (temporary) set_breakpoint(*until);
    // The limit's stop is a message where it cuts a command short.
    const bool limited = count > instruction_limit;
    uint64_t left = limited ? instruction_limit : count;
    const stop_reason why = execute(engine, left);
    if (temporary) clear_breakpoint(*until);
    report_stop(why, temporary ? until : std::nullopt, limited);
    return {};
}

// A count of instructions or words: a whole number from 1.
std::optional<uint64_t> parse_count(std::string_view text) {
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value == no_limit)
        return std::nullopt;
    return value;
}

command_error not_a_count(std::string_view text) {
    return quoted(text) + " is not a count (a whole number from 1)";
}

command_error step(const arguments& args) {
    if (args.empty()) return run_for(1);
    std::optional<uint64_t> count = parse_count(args[0]);
    if (!count) return not_a_count(args[0]);
    return run_for(*count);
}

// Over a CALL (a JAL): the run goes on until it is back at the word after it.
command_error next(const arguments&) {
    if (op(mem[pc & address_mask]) != opcode::JAL) return run_for(1);
    return run_for(no_limit, (static_cast<uint32_t>(pc) + 1) & address_mask);
}

command_error resume(const arguments&) { return run_for(no_limit); }

command_error until(const arguments& args) {
    location place = parse_location(args[0]);
    if (!place.error.empty()) return place.error;
    return run_for(no_limit, place.address);
}

command_error add(point_kind kind, std::string_view where) {
    location place = parse_location(where);
    if (!place.error.empty()) return place.error;
    point_added added = add_point(kind, place.address);
    print(std::string(added.is_new ? "" : "There is already ") +
          (kind == point_kind::breakpoint ? "Breakpoint " : "Watchpoint ") + std::to_string(added.number) +
          " at " + location_text(place.address));
    return {};
}

command_error add_breakpoint(const arguments& args) { return add(point_kind::breakpoint, args[0]); }
command_error add_watchpoint(const arguments& args) { return add(point_kind::watchpoint, args[0]); }

command_error delete_points(const arguments& args) {
    if (args.empty()) {
        delete_all_points();
        return {};
    }
    int number = 0;
    auto [end, error] = std::from_chars(args[0].data(), args[0].data() + args[0].size(), number);
    if (error != std::errc() || end != args[0].data() + args[0].size() || !delete_point(number))
        return "no breakpoint or watchpoint numbered " + quoted(args[0]);
    return {};
}

command_error info(const arguments& args) {
    if (args[0].empty() || std::string_view("breakpoints").substr(0, args[0].size()) != args[0])
        return "info " + quoted(args[0]) + ": only 'info breakpoints' is known";
    if (debug_points().empty()) {
        print("No breakpoints or watchpoints.");
        return {};
    }
    print("Num  Type        Address");
    for (const debug_point& point : debug_points()) {
        char head[32];
        std::snprintf(head, sizeof head, "%-4d %-11s ", point.number,
                      point.kind == point_kind::breakpoint ? "breakpoint" : "watchpoint");
        print(head + location_text(point.address));
    }
    return {};
}

command_error registers(const arguments&) {
    print_registers();
    return {};
}

// r0 to r63 (R too, as the assembler takes them).
std::optional<int> parse_register(std::string_view text) {
    if (text.size() < 2 || (text[0] != 'r' && text[0] != 'R')) return std::nullopt;
    int r = 0;
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), r);
    if (error != std::errc() || end != text.data() + text.size() || r < 0 ||
        r >= static_cast<int>(register_count))
        return std::nullopt;
    return r;
}

command_error print_register(const arguments& args) {
    std::optional<int> r = parse_register(args[0]);
    if (!r) return quoted(args[0]) + " is not a register (r0 to r63)";
    print(register_line(*r, reg[*r]));
    return {};
}

command_error examine(const arguments& args) {
    location place = parse_location(args[0]);
    if (!place.error.empty()) return place.error;
    uint64_t count = 1;
    if (args.size() == 2) {
        std::optional<uint64_t> n = parse_count(args[1]);
        if (!n) return not_a_count(args[1]);
        count = *n;
    }
    if (count > memory_words - place.address)
        return std::to_string(count) + " words from " + location_text(place.address) +
               " pass the end of the memory (" + std::to_string(memory_words - 1) + ")";
    for (uint32_t address = place.address; address < place.address + count; ++address)
        print(memory_line(address, mem[address]));
    return {};
}

command_error list(const arguments& args) {
    if (args.empty()) {
        print_listing_around(pc);
        return {};
    }
    location place = parse_location(args[0]);
    if (!place.error.empty()) return place.error;
    print_listing_near(place.address);
    return {};
}

command_error statistics(const arguments&) {
    print_statistics();
    return {};
}

// The trace that `trace on` started: its file (null for standard error) and
// its name for messages; no name for a trace of --trace, whose file main keeps.
FILE* trace_file;
std::string trace_name;

// Ends the trace that is on, if one is, with every line written out.
command_error end_trace() {
    if (!tracing()) return {};
    bool written = stop_trace();
    if (trace_file) written = std::fclose(trace_file) == 0 && written;
    const std::string name = trace_name.empty() ? "the trace file" : trace_name;
    trace_file = nullptr;
    trace_name.clear();
    if (!written) return "cannot write " + name + ": the trace is incomplete";
    print("Trace to " + name + " ended");
    return {};
}

command_error trace(const arguments& args) {
    if (args[0] == "off" && args.size() == 1) {
        if (!tracing()) return "no trace is on";
        return end_trace();
    }
    if (args[0] != "on" || args.size() != 2) return "usage: trace on FILE|off";
    if (command_error error = end_trace(); !error.empty()) return error;
    if (args[1] == "-") {  // standard error, as for --trace
        trace_name = "standard error";
    } else {
        // Through the guard: never over the image, read_file or another output.
        try {
            output_file file(std::string(args[1]), {}, "trace", output_file::writing::streamed);
            trace_file = fdopen(dup(file.descriptor()), "w");
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        if (!trace_file) return "cannot open " + quoted(args[1]) + ": " + std::strerror(errno);
        trace_name = args[1];
    }
    start_trace(trace_file ? trace_file : stderr);
    print("Tracing every instruction to " + trace_name);
    return {};
}

command_error quit(const arguments&) {
    quit_requested = true;
    return {};
}

command_error help(const arguments&);

struct debug_command {
    const char* name;
    const char* short_name;  // "" for none
    const char* usage;
    size_t least_arguments, most_arguments;
    command_error (*handler)(const arguments&);
    const char* help;
};

// clang-format off
const debug_command commands[] = {
    {"step",     "s", "step [N]",         0, 1, step,           "run N instructions (1)"},
    {"next",     "n", "next",             0, 0, next,           "step; a CALL or JAL runs to the word after"},
    {"continue", "c", "continue",         0, 0, resume,         "run to the next stop"},
    {"until",    "u", "until LOC",        1, 1, until,          "run until pc reaches LOC"},
    {"break",    "b", "break LOC",        1, 1, add_breakpoint, "stop before the instruction at LOC"},
    {"watch",    "",  "watch LOC",        1, 1, add_watchpoint, "stop after a STORE writes the word LOC"},
    {"delete",   "d", "delete [N]",       0, 1, delete_points,  "delete breakpoint or watchpoint N (all)"},
    {"info",     "i", "info breakpoints", 1, 1, info,           "list the breakpoints and watchpoints"},
    {"regs",     "",  "regs",             0, 0, registers,      "all 64 registers in hex"},
    {"print",    "p", "print rN",         1, 1, print_register, "register N: hex, signed, float word"},
    {"x",        "",  "x LOC [N]",        1, 2, examine,        "N words (1) from LOC: hex, float word"},
    {"list",     "l", "list [LOC]",       0, 1, list,           "the code around LOC (pc)"},
    {"trace",    "",  "trace on FILE|off", 1, 2, trace,          "each instruction to FILE (off: no more)"},
    {"stats",    "",  "stats",            0, 0, statistics,     "the statistics table so far"},
    {"quit",     "q", "quit",             0, 0, quit,           "end the run, write_file complete"},
    {"help",     "h", "help",             0, 0, help,           "this list"},
};
// clang-format on

command_error help(const arguments&) {
    for (const debug_command& command : commands) {
        std::string names = command.usage;
        if (*command.short_name) names += std::string(" (") + command.short_name + ")";
        std::printf("  %-24s %s\n", names.c_str(), command.help);
    }
    print("LOC is a word address (12, 0x1F) or a label of the image's symbol map.");
    print("An empty line repeats the last command.");
    return {};
}

const debug_command* find_command(std::string_view name) {
    for (const debug_command& command : commands)
        if (name == command.name || (*command.short_name && name == command.short_name)) return &command;
    return nullptr;
}

arguments words_of(std::string_view line) {
    arguments words;
    for (size_t start = 0;;) {
        start = line.find_first_not_of(" \t", start);
        if (start == std::string_view::npos) return words;
        size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
}

command_error perform(std::string_view line) {
    arguments words = words_of(line);
    if (words.empty()) return {};
    const debug_command* command = find_command(words[0]);
    if (!command) return "unknown command " + quoted(words[0]) + "; 'help' lists the commands";
    words.erase(words.begin());
    if (words.size() < command->least_arguments) return std::string("usage: ") + command->usage;
    if (words.size() > command->most_arguments)
        return quoted(words[command->most_arguments]) + " is one argument too many; usage: " + command->usage;
    return command->handler(words);
}

}  // namespace

bool interrupt_waiting_debug_console() { return waiting_for_command; }

run_end debug_run(engine_kind run_engine, uint64_t max_instructions) {
    engine = run_engine;
    instruction_limit = max_instructions;
    print("The program is held before its first instruction; 'help' lists the commands.");
    print_position();
    std::string last_line;
    while (!quit_requested) {
        // Whoever looks at write_file or the trace while the console waits
        // finds every byte PUT and every line traced so far.
        flush_write_file();
        if (!flush_trace()) {
            std::fflush(stdout);
            std::fprintf(stderr, "cannot write the trace: %s\n", std::strerror(errno));
        }
        if (std::fflush(stdout) != 0) return run_end::output_failed;
        waiting_for_command = 1;
        std::optional<std::string> line = read_command("(simulate) ");
        waiting_for_command = 0;
        if (!line) break;
        if (line->find_first_not_of(" \t") == std::string::npos)
            line = last_line;
        else
            last_line = *line;
        command_error error = perform(*line);
        if (!error.empty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", error.c_str());
        }
    }
    if (command_error error = end_trace(); !error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    return run_end::aborted;
}
