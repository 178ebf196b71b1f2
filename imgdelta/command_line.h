// The command line "imgdelta [option] file1 file2".
#pragma once

#include <memory>
#include <optional>
#include <ostream>

#include "imgdelta/viewers.h"

struct invocation {
    std::unique_ptr<diff_viewer> viewer;
    const char* first;  // file names, as given
    const char* second;
};

// The viewer and the two file names that the arguments (argv[0] the program)
// ask for, or nothing when they are not a valid command line. An option is
// recognised only as the first of three arguments, so "-e a.ppm" names two files.
std::optional<invocation> parse_command_line(int argc, const char* const argv[]);

// The usage lines.
void usage(std::ostream& out);
