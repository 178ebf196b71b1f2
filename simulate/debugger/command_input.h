// Where the debugger's commands come from: a terminal, with line editing and
// history (libedit), or anything else (a script, a pipe, a test), read line
// by line as it is.
#pragma once

#include <optional>
#include <string>

// Shows `prompt` and reads one line, without its newline; nullopt at the end
// of the input.
std::optional<std::string> read_command(const char* prompt);
