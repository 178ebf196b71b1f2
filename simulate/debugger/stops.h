// The stops of a run as a console shows them: the message of each, and the
// run that simulate makes, in which the step-mode console shows every stop.
#pragma once

#include <cstdint>
#include <string>

#include "simulate/engines/engine.h"
#include "simulate/engines/run.h"

// The text of a stop, ending in a newline: for a stop request or the limit
//   "Message: Breakpoint at 42 (loop) detected\n"   (pc, with its label if any)
//   "Message: Watchpoint at 45 (count): 0x00000001 -> 0x00000002\n"
//   "Message: Instruction limit reached\n"
//   "Message: Interrupted\n"
// for stop_reason::message the program's own messages (status); for the end
// of the run nothing.
std::string stop_message(stop_reason why);

// The run as simulate makes it: the console shows every stop, those of the
// stop requests and of the limit too, with its message, until the run ends
// or the console aborts it. With `max_instructions` the run stops after so
// many instructions, and again after as many more whenever the console lets
// it go on.
run_end run_in_console(engine_kind engine, uint64_t max_instructions = no_limit);
