// The C compiler as a library: C source in, assembly for `assemble` out,
// with the program's errors in the assembler's form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assemble/assembler.h"
#include "assemble/source_files.h"

struct compile_options {
    std::string source_name;  // the name of the source in errors
    // -I folders, searched for #include after the including file's folder.
    std::vector<std::string> include_directories;
    // -D NAME or NAME=VALUE.
    std::vector<std::string> definitions;
    include_reader read_include = read_included_file;
};

struct compilation {
    std::string assembly;                  // empty when there are errors
    std::vector<assembly_error> errors;    // in the order found
    std::vector<assembly_error> warnings;  // messages starting "warning: "
    std::vector<std::string> included;     // every file #include read from the file system, as found
};

compilation compile_c(std::string_view source, const compile_options& options);

// The C library that comes with the compiler: its headers by name
// (stdio.h), and its sources (stdio.c), compiled with every program and
// linked in where the program uses them.
struct library_file {
    const char* name;
    const char* text;
};
const std::vector<library_file>& library_headers();
const std::vector<library_file>& library_sources();
