// The options of simulate, one row each in `options` and one case each in
// parse_command_line.
#include "simulate/options.h"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>

namespace {

enum option_code { engine_option = 256, help_option, listing_option };

const struct option options[] = {
    {"debug", no_argument, nullptr, 'd'},
    {"engine", required_argument, nullptr, engine_option},
    {"help", no_argument, nullptr, help_option},
    {"listing", no_argument, nullptr, listing_option},
    {nullptr, 0, nullptr, 0},
};

const char help_text[] =
    "Usage: simulate [OPTION]... execute_file read_file write_file\n"
    "Runs the program image execute_file: GET reads read_file, PUT writes write_file,\n"
    "and the statistics follow the end of the run.\n"
    "\n"
    "  -d, --debug         hold the run in a command console at its start and at\n"
    "                      every stop: breakpoints, stepping, registers, memory\n"
    "  --engine=fast       decoded blocks of instructions (the default)\n"
    "  --engine=reference  the table loop, one instruction at a time\n"
    "  --help              this text\n"
    "  --listing           at a stop, list the code around pc instead of running\n"
    "                      the image's step command (a shell command taken from\n"
    "                      the image: use this for images you did not build)\n";

}  // namespace

void usage() {
    std::puts("Usage: simulate execute_file read_file write_file");
    std::exit(1);
}

simulate_options parse_command_line(int argc, char** argv) {
    simulate_options parsed;
    // "+": the options end at the first file, as they do at "--".
    for (int code; (code = getopt_long(argc, argv, "+d", options, nullptr)) != -1;) {
        switch (code) {
            case engine_option:
                if (std::optional<engine_kind> engine = engine_named(optarg)) {
                    parsed.engine = *engine;
                } else {
                    std::fprintf(stderr, "simulate: unknown engine '%s' (fast or reference)\n", optarg);
                    usage();
                }
                break;
            case 'd': parsed.debug = true; break;
            case listing_option: parsed.listing = true; break;
            case help_option: std::fputs(help_text, stdout); std::exit(std::fflush(stdout) == 0 ? 0 : 1);
            default: usage();  // getopt_long has said what is wrong
        }
    }
    if (argc - optind != 3) usage();
    parsed.execute_file = argv[optind];
    parsed.read_file = argv[optind + 1];
    parsed.write_file = argv[optind + 2];
    return parsed;
}
