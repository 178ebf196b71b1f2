// The debug console's tests: a program assembled beside its map and source,
// simulate -d run on it with scripted commands on standard input, and the
// transcript the console prints for them.
#pragma once

#include <string>
#include <vector>

#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

// Counts down from 3, calling `count` (which adds one to `total`) and
// PUTting the counter each time round, then ends at `end`.
inline const char count_down[] = R"(
start:  ADDI r1, r0, 3
loop:   CALL count
        PUT r2, r1
        ADDI r1, r1, -1
        BNEI r1, 0, loop
end:    JAL r0, end
count:  LOAD r3, total(r0)
        ADDI r3, r3, 1
        STORE r3, total(r0)
        RET
total:  .word 0
half:   .float -0.5
)";

// What the console prints before its first prompt on count_down.
inline const std::string count_down_held =
    "The program is held before its first instruction; 'help' lists the commands.\n"
    "=> start (0x00000000): 0x00010003  ADDI  r1, r0, 3\n"
    "prog.s:2: start:  ADDI r1, r0, 3\n";

struct debug_session {
    program_result result;
    std::string written;  // write_file
};

// Runs simulate -d with `commands` on `source` (assembled as prog.bin, with
// prog.s and its map), read_file holding `input`; `options` come after -d.
inline debug_session debug_program(const std::string& source, const std::string& commands,
                                   const std::vector<std::string>& options = {},
                                   const std::string& input = "") {
    temp_dir dir;
    write_assembled(dir, "prog.bin", source);
    dir.write("in.bin", input);
    std::vector<std::string> args = {"-d"};
    args.insert(args.end(), options.begin(), options.end());
    for (const char* file : {"prog.bin", "in.bin", "out.bin"}) args.emplace_back(file);
    program_result r = run_program(program_path("simulate"), simulate_args(args), commands, dir.path());
    return {r, dir.read("out.bin")};
}

// One command as the console echoes it after its prompt, and what it answers.
struct exchange {
    std::string command;
    std::string answer;
};

inline std::string commands_of(const std::vector<exchange>& exchanges) {
    std::string text;
    for (const exchange& e : exchanges) text += e.command + "\n";
    return text;
}

// The transcript of `exchanges` after the console's first lines `held`.
inline std::string transcript(const std::string& held, const std::vector<exchange>& exchanges) {
    std::string text = held;
    for (const exchange& e : exchanges) text += "(simulate) " + e.command + "\n" + e.answer;
    return text + "(simulate) \n";  // the end of the input
}

// The session's standard output is the transcript, its standard error
// `errors`, its status 0.
inline void expect_transcript(const std::string& source, const std::string& held,
                              const std::vector<exchange>& exchanges, const std::string& errors = "",
                              const std::vector<std::string>& options = {}, const std::string& input = "") {
    debug_session s = debug_program(source, commands_of(exchanges), options, input);
    EXPECT_EQ(s.result.out, transcript(held, exchanges));
    EXPECT_EQ(s.result.err, errors);
    EXPECT_EQ(s.result.status, 0);
}
