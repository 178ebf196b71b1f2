// The C preprocessor: #include, #define (with arguments, # and ##),
// #undef, #if, #ifdef, #ifndef, #elif, #else, #endif, #error, #warning,
// #pragma once; macros expanded as C does, each macro hidden in its own
// expansion.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assemble/source_files.h"
#include "compile/diagnostics.h"
#include "compile/tokens.h"

struct preprocessor_options {
    // -I folders, searched in order after the including file's folder
    // ("file") and before the headers of the C library (<file> and "file").
    std::vector<std::string> include_directories;
    // -D NAME or -D NAME=VALUE, in order; NAME alone is NAME=1.
    std::vector<std::string> definitions;
    include_reader read_include = read_included_file;
    // The headers of the C library that come with the compiler, by name.
    const std::map<std::string, std::string>* library_headers = nullptr;
};

// The tokens of source file `file` of `files` and of all it includes,
// preprocessed; the last is of kind end. Included files join `files`.
std::vector<token> preprocess(source_texts& files, int file, const preprocessor_options& options,
                              diagnostics& errors);
