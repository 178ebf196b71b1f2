#include "fpucheck/options.h"

#include <getopt.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/usage.h"
#include "fpucheck/stop_signals.h"

const char usage_text[] =
    "Usage: fpucheck [OPTION]...\n"
    "Tests the simulator's floating-point unit against the host's double arithmetic,\n"
    "running ./simulate on the test program fpucheck.bin in the current folder.\n"
    "Without options: the endless test of FADD, one pair per simulator run.\n"
    "\n"
    "  --seed N         seed of the operand generator (0 to 4294967295);\n"
    "                   every run with options prints its seed on standard error\n"
    "  --pairs N        test N pairs, then print a summary\n"
    "  --seconds S      test for S seconds, then print a summary\n"
    "  --op LIST        the operations to evaluate: fadd, fsub, fmul, finv, fsqrt,\n"
    "                   a comma-separated list of them, or all (default fadd)\n"
    "  --max-error PCT  stop threshold in percent of a unit, for every operation\n"
    "                   evaluated (default: each operation's documented accuracy)\n"
    "  --batch K        K pairs per simulator run (default 1, at most 1048576)\n"
    "  --jobs N         N simulator runs at once, each in a private folder\n"
    "                   (default 1, at most 256)\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status of a run with --pairs or --seconds: 0 when no error reached its\n"
    "threshold, 1 when one did (the run stops there), 2 when the run could not be\n"
    "done. Otherwise: 0 when an error reached its threshold, 1 on a failure.\n"
    "SIGINT, SIGTERM and SIGHUP end any run with 128 + the signal's number.\n";

namespace {

enum option_code {
    seed_option = 256,
    pairs_option,
    seconds_option,
    op_option,
    max_error_option,
    batch_option,
    jobs_option,
    version_option,
    help_option = 'h',
};

const option long_options[] = {
    {"seed", required_argument, nullptr, seed_option},
    {"pairs", required_argument, nullptr, pairs_option},
    {"seconds", required_argument, nullptr, seconds_option},
    {"op", required_argument, nullptr, op_option},
    {"max-error", required_argument, nullptr, max_error_option},
    {"batch", required_argument, nullptr, batch_option},
    {"jobs", required_argument, nullptr, jobs_option},
    {"help", no_argument, nullptr, help_option},
    {"version", no_argument, nullptr, version_option},
    {nullptr, 0, nullptr, 0},
};

bool refuse(const char* option, const char* wanted, const char* value) {
    std::fprintf(stderr, "fpucheck: --%s wants %s: '%s'\n", option, wanted, value);
    return false;
}

// A whole number from `low` to `high`, in decimal.
bool whole_number(const char* option, const char* text, uint64_t low, uint64_t high, uint64_t& value) {
    char wanted[96];
    std::snprintf(wanted, sizeof wanted, "a whole number from %llu to %llu",
                  static_cast<unsigned long long>(low), static_cast<unsigned long long>(high));
    char* end;
    errno = 0;
    unsigned long long n = std::strtoull(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || errno == ERANGE || n < low || n > high)
        return refuse(option, wanted, text);
    value = n;
    return true;
}

bool positive_number(const char* option, const char* text, double& value) {
    char* end;
    double x = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(x) || x <= 0)
        return refuse(option, "a positive number", text);
    value = x;
    return true;
}

// "all", or names from the table separated by commas; kept in table order.
bool operation_list(const char* text, std::vector<operation>& operations) {
    bool wanted[operation_count] = {};
    std::string list = text;
    if (list == "all") list = "fadd,fsub,fmul,finv,fsqrt";
    for (size_t at = 0; at <= list.size();) {
        size_t comma = std::min(list.find(',', at), list.size());
        operation op;
        if (!operation_named(list.substr(at, comma - at), op))
            return refuse("op", "fadd, fsub, fmul, finv, fsqrt, a list of them or all", text);
        wanted[static_cast<int>(op)] = true;
        at = comma + 1;
    }
    operations.clear();
    for (int i = 0; i < operation_count; ++i)
        if (wanted[i]) operations.push_back(static_cast<operation>(i));
    return true;
}

bool take(run_options& o, int code, const char* value) {
    uint64_t n;
    switch (code) {
        case seed_option:
            if (!whole_number("seed", value, 0, UINT32_MAX, n)) return false;
            o.seed = static_cast<uint32_t>(n);
            return true;
        case pairs_option: return whole_number("pairs", value, 1, UINT64_MAX, o.pairs);
        case seconds_option: return positive_number("seconds", value, o.seconds);
        case op_option: return operation_list(value, o.operations);
        case max_error_option: o.max_error = 0; return positive_number("max-error", value, *o.max_error);
        case batch_option:
            if (!whole_number("batch", value, 1, max_batch, n)) return false;
            o.batch = static_cast<uint32_t>(n);
            return true;
        case jobs_option:
            if (!whole_number("jobs", value, 1, watched_groups, n)) return false;
            o.jobs = static_cast<int>(n);
            return true;
        case help_option: o.help = true; return true;
        case version_option: o.version = true; return true;
    }
    return false;
}

}  // namespace

std::optional<run_options> parse_options(int argc, char** argv) {
    run_options o;
    optind = 0;  // a fresh scan, also when called again
    opterr = 0;  // the messages below name the program, not the path it was started by
    // The leading ':' tells a missing value (':') from an unknown option ('?').
    for (int code; (code = getopt_long(argc, argv, ":h", long_options, nullptr)) != -1;) {
        o.any = true;
        if (code == '?' || code == ':')
            std::fprintf(stderr, "fpucheck: %s\n", option_error(code, argv, long_options).c_str());
        if (code == '?' || code == ':' || !take(o, code, optarg)) {
            std::fputs(try_help_line("fpucheck").c_str(), stderr);
            return std::nullopt;
        }
    }
    return o;
}
