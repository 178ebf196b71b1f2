// The assembly of a whole program: the start, the data the code reaches
// with immediates, the start-up code, every function, the assembly
// library, the rest of the data, and the label where the heap begins.
#pragma once

#include <set>
#include <string>

#include "compile/diagnostics.h"
#include "compile/program_linking.h"

// The labels of the start and the start-up code, which no C name takes.
const std::set<std::string>& start_up_labels();

// `library_words` is the assembly library's length, which follows the code.
std::string program_assembly(const linked_program& program, const source_texts& files,
                             const std::set<std::string>& builtins, int64_t library_words);
