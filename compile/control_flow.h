// Tidying a function's blocks before registers are allocated: jumps to
// jumps go straight to their end, blocks that nothing reaches go, and the
// rest are put in an order where most jumps fall through.
#pragma once

#include "compile/intermediate.h"

void simplify_control_flow(function_code& f);
