// The message that the console shows for a stop, whatever console shows it.
#pragma once

#include <string>

#include "simulate/engine.h"
#include "simulate/run.h"

// The text of a stop, ending in a newline: for a stop request or the limit
//   "Message: Breakpoint at 42 (loop) detected\n"   (pc, with its label if any)
//   "Message: Watchpoint at 45 (count): 0x00000001 -> 0x00000002\n"
//   "Message: Instruction limit reached\n"
//   "Message: Interrupted\n"
// for stop_reason::message the program's own messages (status); for the end
// of the run nothing.
std::string stop_message(stop_reason why);
// The same for the ways run() ends; nothing for those that are no stop.
std::string stop_message(run_end end);
