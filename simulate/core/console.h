// The step-mode console: shown after every instruction while status is set.
#pragma once

#include <csignal>
#include <cstdio>

// go_on: 'b', 'c' or another answer; abort: 'a' (or the end of the input);
// output_failed: standard output could not be written, the run must end.
enum class console_answer { go_on, abort, output_failed };

// Where the console reads its answers (standard input unless a test says otherwise).
extern FILE* console_input;

// Runs the step command and waits for it: run_with_shell unless the fuzzer,
// which must never run a command taken from its input, says otherwise.
extern int (*run_shell_command)(const char* command);

// Runs `command` with /bin/sh -c and waits for it; its wait status, or -1.
int run_with_shell(const char* command);

// Set by --listing: a stop calls it instead of running the image's step
// command (the debugger shows the disassembly around pc); null by default.
extern void (*list_code_at_stop)();

// The 64 registers in hex, four columns of 16 lines.
void print_registers();

// For a SIGINT handler (async-signal-safe): while the console waits for an
// answer, writes the separator line that follows one and returns true, for
// an interrupt there aborts the run like 'a'; otherwise false.
bool interrupt_waiting_console();

// One stop: position, message, step command, register dump, prompt, answer.
// 'b' and 'c' change status; 'a' asks to end the run.
console_answer step_console();
