// The command line "imgdelta [option] file1 file2" and the options beyond it.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "imgdelta/metrics.h"
#include "imgdelta/picture_writer.h"
#include "imgdelta/viewers.h"

// --fuzz N, or N% of the pictures' maximum value.
struct fuzz_amount {
    double amount = 0;
    bool percent = false;

    double for_samples_up_to(int sample_max) const { return percent ? amount * sample_max / 100 : amount; }
};

struct invocation {
    viewer_kind viewer = viewer_kind::normal;
    const char* first = nullptr;  // file names, as given
    const char* second = nullptr;
    std::optional<std::string> output;  // -o FILE; "-" is standard output
    bool binary = false;                // --binary
    fuzz_amount fuzz;
    std::vector<metric> metrics;  // in the order asked
    bool fail = false;            // --fail: the exit status tells equal from different
    bool help = false;
    bool version = false;

    bool usage_error = false;
    // The command line uses an option beyond -e, -c and -v: its usage error
    // is said in a line ("unknown option '--bogus'"), where the others get
    // the usage lines.
    bool extended = false;
    std::string usage_problem;
    std::string error;  // an option's value that is wrong, said in a line

    // The format of the difference picture: PNG for a FILE that ends in
    // ".png", else binary PPM with --binary, else plain PPM.
    picture_format format() const;
};

// The viewer, the two file names and the options that the arguments (argv[0]
// the program) ask for. The forms "file1 file2" and "-e|-c|-v file1 file2"
// read as they always did: there every argument of the two-argument form is
// a file name, so "-e a.ppm" names two files. Any other command line is read
// with GNU option rules.
invocation parse_command_line(int argc, char* argv[]);

// The usage lines.
void usage(std::ostream& out);

// The usage lines and every option, for --help.
void help(std::ostream& out);
