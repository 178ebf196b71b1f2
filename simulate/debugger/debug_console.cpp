// simulate --debug: the command console that holds the run at its start and
// at every stop. Each command is one row of `commands`, its handler beside
// it (console_commands.h); this file holds the table, the help, the loop and
// the few commands of the console itself (trace, info, help, quit).
#include "simulate/debugger/debug_console.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/output_file.h"
#include "isa/abi.h"
#include "simulate/core/write_file.h"
#include "simulate/debugger/command_input.h"
#include "simulate/debugger/console_commands.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/debugger/stops.h"
#include "simulate/debugger/trace.h"
#include "simulate/engines/shadow_stack.h"
#include "simulate/machine.h"

namespace console {

console_session session;

void print(const std::string& line) { std::printf("%s\n", line.c_str()); }

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string hex(uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", word);
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    for (size_t start = 0;;) {
        start = line.find_first_not_of(" \t", start);
        if (start == std::string_view::npos) return words;
        size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
}

read_value expression_of(std::string_view text) {
    expression_reading reading = read_expression(trimmed(text), map_name_value);
    return {std::move(reading.expr), reading.error};
}

with_condition split_condition(std::string_view text) {
    // " if " between blanks, or "if " at the start: a location never holds one.
    size_t at = std::string_view::npos;
    for (size_t i = 0; i + 2 <= text.size(); ++i) {
        const bool before = i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t';
        const bool after = i + 2 == text.size() || text[i + 2] == ' ' || text[i + 2] == '\t';
        if (before && after && text.substr(i, 2) == "if") {
            at = i;
            break;
        }
    }
    if (at == std::string_view::npos) return {text, std::nullopt, ""};
    const std::string_view condition = trimmed(text.substr(at + 2));
    if (condition.empty()) return {text.substr(0, at), std::nullopt, "'if' without a condition"};
    read_value value = expression_of(condition);
    if (!value.expr) return {text.substr(0, at), std::nullopt, value.error};
    return {text.substr(0, at), std::move(value.expr), ""};
}

namespace {

volatile std::sig_atomic_t waiting_for_command;
bool quit_requested;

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
    if (!written) {
        session.output_failed = true;
        return "cannot write " + name + ": the trace is incomplete";
    }
    print("Trace to " + name + " ended");
    return {};
}

command_error trace_command(std::string_view arguments) {
    const std::vector<std::string_view> args = words_of(arguments);
    if (args.size() == 1 && args[0] == "off") {
        if (!tracing()) return "no trace is on";
        return end_trace();
    }
    if (args.empty() || args[0] != "on" || args.size() < 2 || args.size() > 3)
        return "usage: trace on FILE [N] | trace off";
    uint64_t limit = UINT64_MAX;
    if (args.size() == 3) {
        std::optional<uint32_t> n = read_number(args[2]);
        if (!n || *n == 0) return quoted(args[2]) + " is not a count (a whole number from 1)";
        limit = *n;
    }
    if (args[1] != "-" && !session.trace_files) return "no trace file is written in this session";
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
    start_trace(trace_file ? trace_file : stderr, std::nullopt, limit);
    print("Tracing every instruction to " + trace_name +
          (limit == UINT64_MAX ? "" : ", at most " + std::to_string(limit) + " lines"));
    return {};
}

command_error quit_command(std::string_view) {
    quit_requested = true;
    return {};
}

command_error info_command(std::string_view arguments);
command_error help_command(std::string_view arguments);

struct debug_command {
    const char* name;
    const char* aliases;  // blank-separated, "" for none
    const char* usage;
    command_handler handler;
    const char* summary;
    const char* details;  // what `help NAME` adds: examples, the fine print
};

// clang-format off
const debug_command commands[] = {
    {"step",      "s si stepi", "step [N]",            step_command,      "run N instructions (1)",
     "  step 10     ten instructions, stopping earlier at a breakpoint or watchpoint\n"},
    {"next",      "n ni nexti", "next [N]",            next_command,      "one instruction; a call runs until it returns here",
     "A JAL that links a register is a call: the run goes on until that frame returns,\n"
     "however deep it recurses meanwhile, and stops at the word after the call in this\n"
     "frame (or earlier at a breakpoint). Anything else is a step.\n"},
    {"finish",    "fin",        "finish",              finish_command,    "run until the selected frame returns; show a1",
     "Stops at the return address in the caller and shows the result register a1 (r1).\n"
     "After 'up', the frame selected is the one that returns.\n"},
    {"continue",  "c",          "continue [N]",        continue_command,  "run to the next stop",
     "  continue 5  ignore the breakpoint of the last stop 4 more times\n"},
    {"until",     "u",          "until [LOC]",         until_command,     "run until pc reaches LOC (alone: next)",
     "  until loop+4     until done     until fib.s:20\n"},
    {"run",       "r",          "run",                 run_command,       "start the program again from a fresh load",
     "The image is loaded again from its file, the registers and statistics start over,\n"
     "read_file is read again from its start and write_file emptied (a pipe goes on);\n"
     "breakpoints, watchpoints and displays stay. Then the program runs to its first stop.\n"},
    {"break",     "b br",       "break [LOC] [if EXPR]", break_command,   "stop before the instruction at LOC (pc)",
     "  break fib             break fib+3          break fib.s:14\n"
     "  break fib if a1 == 3  break *0x20          break alone: at pc\n"},
    {"tbreak",    "tb",         "tbreak [LOC] [if EXPR]", tbreak_command, "a breakpoint deleted at its first stop", ""},
    {"watch",     "",           "watch LOC|EXPR [if EXPR]", watch_command, "stop when a word or a value changes",
     "  watch total      watch *(sp+1)    after a STORE writes the word (old -> new)\n"
     "  watch r1         watch a1 + a2    after any instruction that changes the value\n"
     "                                    (the run then goes one instruction at a time)\n"},
    {"rwatch",    "",           "rwatch LOC [if EXPR]", rwatch_command,   "stop after a LOAD reads the word at LOC",
     "The run goes one instruction at a time while a read or access watchpoint is on.\n"},
    {"awatch",    "",           "awatch LOC [if EXPR]", awatch_command,   "stop after a LOAD or a STORE of the word at LOC", ""},
    {"delete",    "d",          "delete [N...]",       delete_command,    "delete the points N (all)", ""},
    {"disable",   "dis",        "disable [N...]",      disable_command,   "leave the points N (all) out until enabled", ""},
    {"enable",    "en",         "enable [N...]",       enable_command,    "take the points N (all) in again", ""},
    {"condition", "cond",       "condition N [EXPR]",  condition_command, "stop at point N only when EXPR is not 0",
     "  condition 1 a1 == 3 && *sp > 0    condition 1 (stop at every hit again)\n"},
    {"ignore",    "",           "ignore N COUNT",      ignore_command,    "pass over the next COUNT hits of point N", ""},
    {"print",     "p inspect",  "print[/F] EXPR",      print_command,     "the value of EXPR: hex, signed, float word",
     "F: x hex, d signed, u unsigned, f float word, c character, a address, t binary.\n"
     "  p r1    p sp    p *sp    p/x lr    p/a lr    p/c a1    p (r1 + 2) * 4    p loop\n"},
    {"x",         "",           "x[/NF] LOC [N]",      examine_command,   "N words from LOC (1): hex and float word",
     "F as for print, and i for instructions.\n"
     "  x total 2    x/4x sp    x/3i pc    x/f counts+1    x *sp\n"},
    {"set",       "",           "set rN|pc|*ADDR = EXPR", set_command,    "change a register, pc or a memory word",
     "  set r1 = 5    set sp = sp - 2    set pc = loop    set *counts = 0    set var a1 = 3\n"
     "A memory word written drops what the faster engines decoded from it.\n"},
    {"display",   "disp",       "display[/F] [EXPR]",  display_command,   "show EXPR at every stop (all of them)",
     "  display a1    display/x *sp    display/i pc is x/i pc at every stop\n"},
    {"undisplay", "undisp",     "undisplay [N...]",    undisplay_command, "stop showing the displays N (all)", ""},
    {"backtrace", "bt where",   "backtrace [N]",       backtrace_command, "the frames of the calls, innermost first",
     "One frame a call not returned from: #0 where pc is, #1 the return address in\n"
     "its caller, and so on; the program's start last. N: the innermost N only.\n"},
    {"up",        "",           "up [N]",              up_command,        "select the frame N calls out (1)", ""},
    {"down",      "",           "down [N]",            down_command,      "select the frame N calls in (1)", ""},
    {"frame",     "f",          "frame [N]",           frame_command,     "select frame N, or show the one selected", ""},
    {"info",      "i",          "info WHAT [ARG]",     info_command,      "breakpoints, registers, frame, line, display",
     "  info breakpoints (watchpoints)   the points, their hits and conditions\n"
     "  info registers                   all 64 registers (as regs)\n"
     "  info frame                       the frame selected: its call and its stack words\n"
     "  info line [LOC]                  the source line of LOC (pc), or of FILE:LINE\n"
     "  info display                     the displays\n"},
    {"regs",      "",           "regs",                registers_command, "all 64 registers in hex", ""},
    {"list",      "l",          "list [LOC]",          list_command,      "the source (or code) around LOC (pc)",
     "  list    list fib    list fib.s:20    list (again: the next lines)\n"
     "Without source lines in the map, the disassembly around LOC.\n"},
    {"trace",     "",           "trace on FILE [N] | off", trace_command, "each instruction to FILE (- stderr), N lines at most", ""},
    {"stats",     "",           "stats",               statistics_command, "the statistics table so far", ""},
    {"help",      "h",          "help [COMMAND]",      help_command,      "the commands, or one of them", ""},
    {"quit",      "q",          "quit",                quit_command,      "end the run, write_file complete", ""},
};

struct info_entry {
    const char* name;
    command_handler handler;
};
const info_entry infos[] = {
    {"breakpoints", info_breakpoints}, {"watchpoints", info_breakpoints}, {"registers", registers_command},
    {"frame",       info_frame},       {"line",        info_line},        {"display",   info_display},
};
// clang-format on

bool has_alias(const debug_command& command, std::string_view name) {
    for (std::string_view alias : words_of(command.aliases))
        if (alias == name) return true;
    return false;
}

// A command by its name, an alias, or a prefix that only one name has.
const debug_command* find_command(std::string_view name, command_error& error) {
    for (const debug_command& command : commands)
        if (name == command.name || has_alias(command, name)) return &command;
    const debug_command* found = nullptr;
    std::string candidates;
    int matches = 0;
    for (const debug_command& command : commands)
        if (std::string_view(command.name).substr(0, name.size()) == name) {
            candidates += std::string(candidates.empty() ? "" : ", ") + command.name;
            found = &command;
            ++matches;
        }
    if (matches == 1) return found;
    error = matches > 1 ? "ambiguous command " + quoted(name) + ": " + candidates
                        : "unknown command " + quoted(name) + "; 'help' lists the commands";
    return nullptr;
}

command_error info_command(std::string_view arguments) {
    arguments = trimmed(arguments);
    const size_t blank = arguments.find_first_of(" \t");
    const std::string_view what = arguments.substr(0, blank);
    const std::string_view rest = blank == std::string_view::npos ? "" : arguments.substr(blank);
    if (what.empty()) return "usage: info breakpoints|registers|frame|line|display";
    for (const info_entry& entry : infos)
        if (std::string_view(entry.name).substr(0, what.size()) == what) return entry.handler(rest);
    return "info " + quoted(what) + ": breakpoints, watchpoints, registers, frame, line or display";
}

const char expressions_help[] =
    "LOC and EXPR are expressions: 12 0x1F 'A'  loop loop+2 COUNT  r5 sp lr a1 pc ($sp)\n"
    "*EXPR (the word at EXPR)  - ~ !  * / %  + -  << >>  < <= > >= == !=  & ^ |  && ||  ( )\n"
    "with C's precedence on 32-bit words (signed / % >> and comparisons); a LOC may also\n"
    "be FILE:LINE (fib.s:14). An empty line repeats the last command; Tab completes\n"
    "commands, labels and registers; Ctrl-C stops a run; quit (or Ctrl-D) leaves.\n";

command_error help_command(std::string_view arguments) {
    arguments = trimmed(arguments);
    if (arguments.empty()) {
        for (const debug_command& command : commands) {
            std::string names = command.usage;
            if (*command.aliases)
                names += std::string(" (") + std::string(words_of(command.aliases)[0]) + ")";
            std::printf("  %-30s %s\n", names.c_str(), command.summary);
        }
        std::fputs(expressions_help, stdout);
        return {};
    }
    if (arguments == "expressions") {
        std::fputs(expressions_help, stdout);
        return {};
    }
    command_error error;
    const debug_command* command = find_command(arguments, error);
    if (!command) return error;
    print(std::string(command->usage) + ": " + command->summary);
    if (*command->aliases) print(std::string("Also: ") + command->aliases);
    std::fputs(command->details, stdout);
    return {};
}

command_error perform(std::string_view line) {
    line = trimmed(line);
    if (line.empty()) return {};
    // The name ends at a blank or at the '/' of a format (p/x, x/4i).
    const size_t end = std::min(line.find_first_of(" \t/"), line.size());
    command_error error;
    const debug_command* command = find_command(line.substr(0, end), error);
    if (!command) return error;
    return command->handler(line.substr(end));
}

// Completion: command names first, then what commands take.
std::vector<std::string> complete(std::string_view before, std::string_view word) {
    std::vector<std::string> found;
    auto offer = [&](std::string_view candidate) {
        if (candidate.substr(0, word.size()) == word) found.emplace_back(candidate);
    };
    const std::vector<std::string_view> earlier = words_of(before);
    if (earlier.empty()) {
        for (const debug_command& command : commands) offer(command.name);
        return found;
    }
    command_error ignored;
    const debug_command* command = find_command(earlier[0], ignored);
    if (command && command->handler == help_command && earlier.size() == 1) {
        for (const debug_command& c : commands) offer(c.name);
        offer("expressions");
        return found;
    }
    if (command && command->handler == info_command && earlier.size() == 1) {
        for (const info_entry& entry : infos) offer(entry.name);
        return found;
    }
    // Registers, also as $NAME; labels and constants.
    const std::string dollar = word.substr(0, 1) == "$" ? "$" : "";
    for (const abi_register_run& run : abi_register_runs)
        for (unsigned i = 0; i < run.count; ++i) offer(dollar + abi_name(run.first + i));
    for (unsigned r = 0; r < register_count; ++r) offer(dollar + "r" + std::to_string(r));
    offer(dollar + "pc");
    if (!dollar.empty()) return found;
    if (const symbol_map* map = image_symbols())
        for (const map_symbol& symbol : map->symbols) offer(symbol.name);
    return found;
}

}  // namespace

}  // namespace console

using namespace console;

bool interrupt_waiting_debug_console() {
    if (!waiting_for_command) return false;
    interrupt_command_reading();
    return true;
}

bool debug_output_failed() { return session.output_failed; }

void reset_debug_console() {
    end_trace();
    delete_all_points();
    delete_all_displays();
    session = console_session{};
    quit_requested = false;
}

run_end debug_run(const debug_settings& settings) {
    session.engine = settings.engine;
    session.instruction_limit = settings.max_instructions;
    session.restart = settings.restart;
    session.trace_files = settings.trace_files;
    track_calls(true);
    complete_with(complete);
    print("The program is held before its first instruction; 'help' lists the commands.");
    show_position();
    std::string last_line;
    while (!quit_requested) {
        // Whoever looks at write_file or the trace while the console waits
        // finds every byte PUT and every line traced so far.
        flush_write_file();
        if (!flush_trace()) {
            session.output_failed = true;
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
