// simulate's command line: options first (getopt_long; "--" ends them),
// then execute_file, read_file and write_file.
#pragma once

#include "simulate/engine.h"

struct simulate_options {
    engine_kind engine = engine_kind::fast;
    bool listing = false;  // stops list the code instead of running the step command
    bool debug = false;    // the command console instead of the step-mode prompt
    const char* execute_file = nullptr;
    const char* read_file = nullptr;
    const char* write_file = nullptr;
};

// The options and files of argv. A wrong command line (an unknown option or
// value, not exactly three files) prints the usage line and exits 1;
// --help prints the help and exits 0.
simulate_options parse_command_line(int argc, char** argv);

// The usage line on standard output, and exit status 1.
[[noreturn]] void usage();
