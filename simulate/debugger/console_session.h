// What the debug console's commands share: the session's state, the run
// that every command that runs goes through, how a stop is reported, and
// the frames of the call stack as the commands name them. Each group of
// commands lives in a file of its own (running_, point_, data_, frame_ and
// source_commands.cpp); debug_console.cpp holds the table and the loop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulate/debugger/debug_points.h"
#include "simulate/debugger/expression.h"
#include "simulate/engines/engine.h"

namespace console {

// What went wrong with a command, naming the value at fault; empty when it
// worked.
using command_error = std::string;
using command_handler = command_error (*)(std::string_view arguments);

struct console_session {
    engine_kind engine = default_engine();
    uint64_t instruction_limit = no_limit;  // the most instructions one command runs
    bool program_ended = false;
    size_t selected_frame = 0;                // 0: the innermost
    std::function<std::string()> restart;     // `run`: the error, or empty
    bool output_failed = false;               // an output (a trace) could not be written
    std::optional<uint32_t> last_breakpoint;  // the number of the breakpoint of the last stop
    std::optional<uint64_t> listed_up_to;     // `list` goes on after this (a line, or a word)
    std::optional<uint32_t> listed_file;      // the source it listed, if one
    bool trace_files = true;                  // `trace on FILE` may create FILE
};
extern console_session session;

void print(const std::string& line);
std::string quoted(std::string_view text);
std::string hex(uint32_t word);
// The arguments, blank-separated.
std::vector<std::string_view> words_of(std::string_view text);
std::string_view trimmed(std::string_view text);

// An expression of the map's names, or the error that reading it gave.
struct read_value {
    std::optional<expression> expr;
    std::string error;
};
read_value expression_of(std::string_view text);
// "LOC if EXPR": the text before " if " and the condition after it.
struct with_condition {
    std::string_view subject;
    std::optional<expression> condition;
    std::string error;
};
with_condition split_condition(std::string_view text);

// Runs at most `count` instructions, until `until` is reached, or until the
// frame of depth `stop_below` returns (shadow_stack.h), going on over points
// that do not stop (a false condition, hits to ignore), and reports the
// stop. `arrived` is set when the run stopped as asked (the count done, the
// place reached, the frame returned).
struct run_request {
    uint64_t count = no_limit;
    std::optional<uint32_t> until = std::nullopt;
    size_t stop_below = 0;
    bool quiet = false;            // a stop as asked shows nothing
    bool breakpoint_here = false;  // a breakpoint at pc is hit before anything runs
};
struct run_result {
    command_error error;
    bool arrived = false;
};
run_result run_program(const run_request& request);
// The position line, its source line and the displays, as a stop shows them.
void show_position();
// After `display`: shows every enabled display.
void show_displays();
void delete_all_displays();

// The frames as bt numbers them: 0 the innermost, up to the outermost (the
// program's start, or the outermost frame kept).
size_t frame_count();
uint32_t frame_pc(size_t n);
// "#1  fib+9 (0x00000025) at fib.s:20".
std::string frame_line(size_t n);

}  // namespace console
