// The end of a conversion. The words written so far are always kept: they
// are exactly the items before the point where the conversion stopped.
#pragma once

#include <string_view>

// Closes the output and exits: with status 0 when `fault` is empty and the
// output was written whole, else with status 1 after one line on standard
// error for the fault and one for a failed output.
[[noreturn]] void finish(std::string_view fault);
