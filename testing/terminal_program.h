// A program run in a pseudo-terminal, for what only a terminal shows: line
// editing and Tab completion, Ctrl-C typed at a prompt. The test types into
// the terminal and reads what the program writes to it (standard output and
// error both, with the terminal's own echo and line ends).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/run_program.h"

class terminal_program {
public:
    terminal_program(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& dir = ".");
    ~terminal_program();
    terminal_program(const terminal_program&) = delete;
    terminal_program& operator=(const terminal_program&) = delete;

    pid_t pid() const { return pid_; }
    // Types `keys` (a Tab is "\t", Ctrl-C is "\x03" and reaches the program
    // as SIGINT, as from a keyboard).
    void type(const std::string& keys);
    // Reads until what the terminal shows since the last call holds `text`:
    // false when the program ends first or a minute passes.
    bool read_until(const std::string& text);
    // What was read so far, and since the last read_until that found its text.
    const std::string& screen() const { return screen_; }
    // Waits for the program to end (a minute at most); its status, or 128 +
    // the signal that ended it.
    int finish();

private:
    pid_t pid_;
    int terminal_;
    std::string screen_;
    size_t seen_ = 0;  // where the next read_until looks from
};
