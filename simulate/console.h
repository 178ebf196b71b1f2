// The step-mode console: shown after every instruction while status is set.
#pragma once

// One stop: position, message, step command, register dump, prompt, answer.
// The answer 'a' ends the process.
void step_console();
