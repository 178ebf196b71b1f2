// The options of simulate, one row each in `options` and one case each in
// parse_command_line.
#include "simulate/options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

enum option_code {
    engine_option = 256,
    help_option,
    version_option,
    trace_from_option,
    trace_limit_option,
    no_step_command_option,
    stats_json_option,
    listing_option,
};

const struct option options[] = {
    {"break", required_argument, nullptr, 'b'},
    {"watch", required_argument, nullptr, 'w'},
    {"max-instructions", required_argument, nullptr, 'n'},
    {"trace", required_argument, nullptr, 't'},
    {"trace-from", required_argument, nullptr, trace_from_option},
    {"trace-limit", required_argument, nullptr, trace_limit_option},
    {"no-step-command", no_argument, nullptr, no_step_command_option},
    {"listing", no_argument, nullptr, listing_option},
    {"debug", no_argument, nullptr, 'd'},
    {"stats-json", required_argument, nullptr, stats_json_option},
    {"engine", required_argument, nullptr, engine_option},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, version_option},
    {nullptr, 0, nullptr, 0},
};

// "+": the options end at the first file, as they do at "--".
const char short_options[] = "+b:w:n:t:hd";

const char help_text[] =
    "Usage: simulate [OPTION]... execute_file read_file write_file\n"
    "Runs the program image execute_file: GET reads read_file, PUT writes write_file,\n"
    "and the statistics follow the end of the run.\n"
    "\n"
    "Stops in step mode, at the console:\n"
    "  -b, --break=LOC              before the instruction at LOC (repeatable)\n"
    "  -w, --watch=LOC              after a STORE writes the word at LOC (repeatable)\n"
    "  -n, --max-instructions=N     after every N instructions\n"
    "      --no-step-command        never run the image's step command at a stop\n"
    "      --listing                list the code around pc at a stop instead of\n"
    "                               running the image's step command (shell code\n"
    "                               from the image: use this for images from others)\n"
    "  -d, --debug                  stop at the start and at every stop in a command\n"
    "                               console: stepping, breakpoints, registers, memory\n"
    "                               (its command help lists them)\n"
    "\n"
    "Output:\n"
    "  -t, --trace=FILE             one line per instruction executed to FILE\n"
    "                               (- for standard error)\n"
    "      --trace-from=LOC         trace from the first time pc reaches LOC\n"
    "      --trace-limit=N          at most N lines of trace, then a last line that\n"
    "                               says so; the run goes on untraced\n"
    "      --stats-json=FILE        the statistics also as JSON to FILE\n"
    "\n"
    "      --engine=fast            decoded blocks of instructions (the default)\n"
    "      --engine=reference       the table loop, one instruction at a time\n"
    "  -h, --help                   this text\n"
    "      --version                the version\n"
    "\n"
    "LOC is a word address (decimal or 0x hex) or a label of the image's symbol\n"
    "map, execute_file.map, which assemble writes beside the image.\n";

const char version_text[] = "simulate 1.0\n";

[[noreturn]] void print_and_exit(const char* text) {
    std::fputs(text, stdout);
    std::exit(std::fflush(stdout) == 0 ? 0 : 1);
}

uint64_t positive_count(const char* option, const char* text) {
    char* end;
    errno = 0;
    const unsigned long long n = std::strtoull(text, &end, 10);
    if (*text < '0' || *text > '9' || *end || errno || n == 0) {
        std::fprintf(stderr, "simulate: %s '%s' is not a count above 0\n", option, text);
        usage();
    }
    return n;
}

}  // namespace

void usage() {
    std::puts("Usage: simulate execute_file read_file write_file");
    std::exit(1);
}

simulate_options parse_command_line(int argc, char** argv) {
    simulate_options parsed;
    for (int code; (code = getopt_long(argc, argv, short_options, options, nullptr)) != -1;) {
        switch (code) {
            case 'b': parsed.breakpoints.push_back(optarg); break;
            case 'w': parsed.watches.push_back(optarg); break;
            case 'n': parsed.max_instructions = positive_count("--max-instructions", optarg); break;
            case 't': parsed.trace_file = optarg; break;
            case trace_from_option: parsed.trace_from = optarg; break;
            case trace_limit_option: parsed.trace_limit = positive_count("--trace-limit", optarg); break;
            case no_step_command_option: parsed.step_command = false; break;
            case stats_json_option: parsed.stats_json = optarg; break;
            case listing_option: parsed.listing = true; break;
            case 'd': parsed.debug = true; break;
            case engine_option:
                if (std::optional<engine_kind> engine = engine_named(optarg)) {
                    parsed.engine = *engine;
                } else {
                    std::fprintf(stderr, "simulate: unknown engine '%s' (fast or reference)\n", optarg);
                    usage();
                }
                break;
            case 'h': print_and_exit(help_text);
            case version_option: print_and_exit(version_text);
            default: usage();  // getopt_long has said what is wrong
        }
    }
    if (parsed.trace_from && !parsed.trace_file) {
        std::fputs("simulate: --trace-from needs --trace\n", stderr);
        usage();
    }
    if (parsed.trace_limit != UINT64_MAX && !parsed.trace_file) {
        std::fputs("simulate: --trace-limit needs --trace\n", stderr);
        usage();
    }
    if (argc - optind != 3) usage();
    parsed.execute_file = argv[optind];
    parsed.read_file = argv[optind + 1];
    parsed.write_file = argv[optind + 2];
    return parsed;
}
