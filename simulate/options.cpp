// The options of simulate, one row each in `options` and one case each in
// parse_command_line.
#include "simulate/options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/usage.h"

namespace {

enum option_code {
    engine_option = 256,
    help_option,
    version_option,
    trace_from_option,
    trace_limit_option,
    no_step_command_option,
    stats_json_option,
    stats_option,
    listing_option,
    profile_option,
    profile_format_option,
    profile_folded_option,
    flame_option,
    timing_option,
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
    {"stats", required_argument, nullptr, stats_option},
    {"quiet", no_argument, nullptr, 'q'},
    {"profile", required_argument, nullptr, profile_option},
    {"profile-format", required_argument, nullptr, profile_format_option},
    {"profile-folded", required_argument, nullptr, profile_folded_option},
    {"flame", required_argument, nullptr, flame_option},
    {"timing", required_argument, nullptr, timing_option},
    {"engine", required_argument, nullptr, engine_option},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, version_option},
    {nullptr, 0, nullptr, 0},
};

// "+": the options end at the first file, as they do at "--".
const char short_options[] = "+:b:w:n:t:hdq";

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
    "      --stats=FILE             the statistics table to FILE instead of standard\n"
    "                               output\n"
    "  -q, --quiet                  no statistics table\n"
    "      --stats-json=FILE        the statistics also as JSON to FILE\n"
    "\n"
    "Where the time goes (the files are written at the end of the run, and after an abort):\n"
    "      --profile=FILE           a flat profile and call graph by function, and the\n"
    "                               counts and cache events of every word, to FILE\n"
    "      --profile-format=FORMAT  text (the default) or json\n"
    "      --profile-folded=FILE    the instructions by call stack, folded, to FILE\n"
    "      --flame=FILE             a flame graph of the call stacks to FILE (SVG)\n"
    "      --timing=FILE            a cycle estimate after the statistics, by the\n"
    "                               timing model in FILE (with --profile, by function too)\n"
    "\n"
#if SIMULATE_JIT
    "      --engine=jit             blocks translated to host code (the default)\n"
    "      --engine=block           blocks of decoded instructions (also: fast)\n"
#else
    "      --engine=block           blocks of decoded instructions (the default;\n"
    "                               also: fast)\n"
#endif
    "      --engine=reference       the table loop, one instruction at a time\n"
    "  -h, --help                   this text\n"
    "      --version                the version\n"
    "\n"
    "LOC is a word address (decimal or 0x hex), a label of the image's symbol\n"
    "map, execute_file.map, which assemble writes beside the image, FILE:LINE of a\n"
    "source line, or an expression of the debug console (loop+3).\n"
    "\n"
    "read_file - is standard input; write_file - is standard output, and the\n"
    "statistics table then goes to standard error. An output that is the same\n"
    "file as an input or another output is refused before anything is written.\n"
    "Status: 0 after the run (or an abort at the console), 1 on a wrong command\n"
    "line (the usage line), a file that cannot be read or written, or an image\n"
    "that is assembly source; 128 + N after signal N.\n";

uint64_t positive_count(const char* option, const char* text) {
    char* end;
    errno = 0;
    const unsigned long long n = std::strtoull(text, &end, 10);
    if (*text < '0' || *text > '9' || *end || errno || n == 0)
        command_line_error(std::string(option) + " '" + text + "' is not a count above 0");
    return n;
}

}  // namespace

void usage() {
    std::puts("Usage: simulate execute_file read_file write_file");
    std::exit(1);
}

void command_line_error(const std::string& what) {
    std::fprintf(stderr, "simulate: %s\n%s", what.c_str(), try_help_line("simulate").c_str());
    usage();
}

simulate_options parse_command_line(int argc, char** argv) {
    simulate_options parsed;
    bool format_given = false;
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
            case stats_option: parsed.stats_file = optarg; break;
            case 'q': parsed.quiet = true; break;
            case profile_option: parsed.profile.report = optarg; break;
            case profile_format_option:
                if (std::strcmp(optarg, "text") != 0 && std::strcmp(optarg, "json") != 0) {
                    command_line_error(std::string("unknown profile format '") + optarg + "' (text or json)");
                }
                parsed.profile.json = std::strcmp(optarg, "json") == 0;
                format_given = true;
                break;
            case profile_folded_option: parsed.profile.folded = optarg; break;
            case flame_option: parsed.profile.flame = optarg; break;
            case timing_option: parsed.timing_file = optarg; break;
            case listing_option: parsed.listing = true; break;
            case 'd': parsed.debug = true; break;
            case engine_option:
                if (std::optional<engine_kind> engine = engine_named(optarg)) {
                    parsed.engine = *engine;
                    parsed.engine_chosen = true;
                } else {
                    command_line_error(std::string("unknown engine '") + optarg + "' (" + engine_names() +
                                       ")");
                }
                break;
            case 'h': print_help("simulate", help_text);
            case version_option: print_version("simulate");
            default: command_line_error(option_error(code, argv, options));
        }
    }
    if (parsed.trace_from && !parsed.trace_file) command_line_error("--trace-from needs --trace");
    if (parsed.trace_limit != UINT64_MAX && !parsed.trace_file)
        command_line_error("--trace-limit needs --trace");
    if (parsed.quiet && parsed.stats_file) command_line_error("--quiet and --stats exclude each other");
    if (format_given && !parsed.profile.report) command_line_error("--profile-format needs --profile");
    if (argc - optind != 3) usage();
    parsed.execute_file = argv[optind];
    parsed.read_file = argv[optind + 1];
    parsed.write_file = argv[optind + 2];
    return parsed;
}
