// The step-mode console: shown after every instruction while status is set.
#pragma once

#include <cstdio>

enum class console_answer { go_on, abort };

// Where the console reads its answers (standard input unless a test says otherwise).
extern FILE* console_input;

// One stop: position, message, step command, register dump, prompt, answer.
// 'b' and 'c' change status; 'a' asks to end the process.
console_answer step_console();
