// simulate's command line: options first (getopt_long; "--" ends them),
// then execute_file, read_file and write_file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulate/engines/engine.h"
#include "simulate/profiler/run_profile.h"

struct simulate_options {
    engine_kind engine = default_engine();
    bool engine_chosen = false;  // --engine was given
    bool listing = false;        // stops list the code instead of running the step command
    bool debug = false;          // the command console instead of the step-mode prompt
    // Locations as written (numbers or labels): they are read once the
    // image and its map are loaded.
    std::vector<const char*> breakpoints;
    std::vector<const char*> watches;
    uint64_t max_instructions = no_limit;  // the instructions between two limit stops
    const char* trace_file = nullptr;      // "-": standard error
    const char* trace_from = nullptr;
    uint64_t trace_limit = UINT64_MAX;  // the most lines of the trace
    bool step_command = true;           // whether a stop runs the image's step command
    const char* stats_json = nullptr;
    const char* stats_file = nullptr;  // the statistics table's file instead of standard output
    bool quiet = false;                // no statistics table
    profile_outputs profile;
    const char* timing_file = nullptr;
    const char* execute_file = nullptr;
    const char* read_file = nullptr;
    const char* write_file = nullptr;

    bool uses_locations() const {
        return !breakpoints.empty() || !watches.empty() || trace_file || listing || debug || profile.any();
    }
};

// The options and files of argv. A wrong command line prints the usage line
// and exits 1 (an unknown option or value says first what is wrong; not
// exactly three files gives the usage line alone);
// --help prints the help and --version the version, and exit 0.
simulate_options parse_command_line(int argc, char** argv);

// The usage line on standard output, and exit status 1.
[[noreturn]] void usage();

// What is wrong with the command line and the line pointing to --help on
// standard error, then the usage line as above.
[[noreturn]] void command_line_error(const std::string& what);
