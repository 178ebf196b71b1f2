// Where the debugger's commands come from: a terminal, with line editing,
// history and Tab completion (libedit), or anything else (a script, a pipe,
// a test), read line by line as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Shows `prompt` and reads one line, without its newline; nullopt at the end
// of the input. An interrupt while it waits (interrupt_command_reading)
// drops what was typed of the line, says how to leave, and reads on.
std::optional<std::string> read_command(const char* prompt);

// For a SIGINT handler (async-signal-safe): the read under way was
// interrupted.
void interrupt_command_reading();

// What Tab offers for `word`, the text before it on the line being `before`.
using completer = std::vector<std::string> (*)(std::string_view before, std::string_view word);
void complete_with(completer candidates);
