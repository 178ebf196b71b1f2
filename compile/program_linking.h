// Linking the translation units of one program: the program's own source
// and the C library's. A name the program defines is its own; a library
// definition joins only when something that runs uses it, starting from
// main. Every symbol gets its assembly label here: C names as they are,
// where the assembler and the assembly library leave them free.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "compile/diagnostics.h"
#include "compile/syntax_tree.h"

struct linked_program {
    std::vector<const function_definition*> functions;  // what runs, main first
    std::vector<symbol*> objects;                       // with static storage, strings too
};

// `outside` holds the names defined outside the C units: the start-up
// code's and the assembly library's labels. `builtins` are the C library
// functions that are instructions where the program does not define them.
linked_program link_units(std::vector<translation_unit>& units, const std::set<std::string>& outside,
                          const std::set<std::string>& builtins, diagnostics& errors);

// The builtins that stay instructions in this program: those it does not define.
std::set<std::string> builtins_in_use(const std::vector<translation_unit>& units,
                                      const std::set<std::string>& builtins);
