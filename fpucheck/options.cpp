#include "fpucheck/options.h"

#include <getopt.h>

#include <algorithm>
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
    "  --cycle-timeout S\n"
    "                   end the run when a simulator run takes more than S seconds\n"
    "                   (default 60 with --pairs or --seconds, else no limit)\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "For the testbench of a hardware FPU, instead of a test run:\n"
    "  --vectors FILE   write test vectors to FILE, one per line, for $readmemh:\n"
    "                   function code, a, b, expected result, in hex; for each\n"
    "                   operation of --op (here also sin, cos and atan) its edge\n"
    "                   cases, then --pairs random pairs (default 10000) from --seed\n"
    "  --check-results FILE\n"
    "                   compare the results in FILE, in the same form, with the\n"
    "                   model; report each that differs, then a summary\n"
    "\n"
    "Exit status of a run with --pairs or --seconds: 0 when no error reached its\n"
    "threshold, 1 when one did (the run stops there), 2 when the run could not be\n"
    "done. Otherwise: 0 when an error reached its threshold, 1 on a failure.\n"
    "--check-results: 0 when every result agrees, 1 when one differs, 2 when the\n"
    "file cannot be read or is malformed.\n"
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
    cycle_timeout_option,
    vectors_option,
    check_results_option,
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
    {"cycle-timeout", required_argument, nullptr, cycle_timeout_option},
    {"vectors", required_argument, nullptr, vectors_option},
    {"check-results", required_argument, nullptr, check_results_option},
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

// "all", or names separated by commas, each found by `named` among `count`
// operations; `wanted` is set for each, in the order of its table.
template <typename Named>
bool names_in_list(const char* text, const std::string& all, int count, Named named,
                   std::vector<bool>& wanted, const char* choice) {
    wanted.assign(static_cast<size_t>(count), false);
    std::string list = text;
    if (list == "all") list = all;
    for (size_t at = 0; at <= list.size();) {
        size_t comma = std::min(list.find(',', at), list.size());
        int index = named(list.substr(at, comma - at));
        if (index < 0) return refuse("op", choice, text);
        wanted[static_cast<size_t>(index)] = true;
        at = comma + 1;
    }
    return true;
}

// The operations of a test run, from fpucheck's table.
bool operation_list(const char* text, std::vector<operation>& operations) {
    std::vector<bool> wanted;
    auto named = [](const std::string& name) {
        operation op;
        return operation_named(name, op) ? static_cast<int>(op) : -1;
    };
    if (!names_in_list(text, "fadd,fsub,fmul,finv,fsqrt", operation_count, named, wanted,
                       "fadd, fsub, fmul, finv, fsqrt, a list of them or all"))
        return false;
    operations.clear();
    for (int i = 0; i < operation_count; ++i)
        if (wanted[static_cast<size_t>(i)]) operations.push_back(static_cast<operation>(i));
    return true;
}

// The operations of test vectors, from the unit's table: its names in lower
// case, as --op takes them.
bool vector_operation_list(const char* text, std::vector<const unit_operation*>& operations) {
    std::span<const unit_operation> all = unit_operations();
    std::string names, choice;
    for (const unit_operation& op : all) names += std::string(names.empty() ? "" : ",") + op.name;
    for (const unit_operation& op : all) choice += std::string(op.name) + ", ";
    choice += "a list of them or all";
    auto named = [&](const std::string& name) {
        for (size_t i = 0; i < all.size(); ++i)
            if (name == all[i].name) return static_cast<int>(i);
        return -1;
    };
    std::vector<bool> wanted;
    if (!names_in_list(text, names, static_cast<int>(all.size()), named, wanted, choice.c_str()))
        return false;
    operations.clear();
    for (size_t i = 0; i < all.size(); ++i)
        if (wanted[i]) operations.push_back(&all[i]);
    return true;
}

bool take(run_options& o, int code, const char* value, const char*& op_text) {
    uint64_t n;
    switch (code) {
        case seed_option:
            if (!whole_number("seed", value, 0, UINT32_MAX, n)) return false;
            o.seed = static_cast<uint32_t>(n);
            return true;
        case pairs_option: return whole_number("pairs", value, 1, UINT64_MAX, o.pairs);
        case seconds_option: return positive_number("seconds", value, o.seconds);
        case op_option: op_text = value; return true;
        case max_error_option: o.max_error = 0; return positive_number("max-error", value, *o.max_error);
        case batch_option:
            if (!whole_number("batch", value, 1, max_batch, n)) return false;
            o.batch = static_cast<uint32_t>(n);
            return true;
        case jobs_option:
            if (!whole_number("jobs", value, 1, watched_groups, n)) return false;
            o.jobs = static_cast<int>(n);
            return true;
        case cycle_timeout_option:
            o.cycle_timeout = 0;
            return positive_number("cycle-timeout", value, *o.cycle_timeout);
        case vectors_option:
            o.vectors = value;
            return *value != '\0' || refuse("vectors", "a file name", value);
        case check_results_option:
            o.check_results = value;
            return *value != '\0' || refuse("check-results", "a file name", value);
        case help_option: o.help = true; return true;
        case version_option: o.version = true; return true;
    }
    return false;
}

// The options that a mode other than the test run takes, as their codes.
bool allowed(const std::vector<int>& given, std::initializer_list<int> codes, const char* mode) {
    for (int code : given) {
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
        const option* o = long_options;
        while (o->val != code) ++o;
        std::fprintf(stderr, "fpucheck: --%s does not go with %s\n", o->name, mode);
        return false;
    }
    return true;
}

// What the options say together: the operations of --op for the mode, and
// no option that the mode does not take.
bool settle(run_options& o, const std::vector<int>& given, const char* op_text) {
    if (!o.check_results.empty())
        return allowed(given, {check_results_option, help_option}, "--check-results");
    if (!o.vectors.empty()) {
        if (!allowed(given, {vectors_option, op_option, pairs_option, seed_option, help_option}, "--vectors"))
            return false;
        if (o.pairs == 0) o.pairs = run_options::default_vector_pairs;
        o.vector_operations = {&unit_operations()[0]};
        return !op_text || vector_operation_list(op_text, o.vector_operations);
    }
    return !op_text || operation_list(op_text, o.operations);
}

}  // namespace

std::optional<run_options> parse_options(int argc, char** argv) {
    run_options o;
    optind = 0;  // a fresh scan, also when called again
    opterr = 0;  // the messages below name the program, not the path it was started by
    const char* op_text = nullptr;
    std::vector<int> given;
    // The leading ':' tells a missing value (':') from an unknown option ('?').
    for (int code; (code = getopt_long(argc, argv, ":h", long_options, nullptr)) != -1;) {
        o.any = true;
        if (code == '?' || code == ':')
            std::fprintf(stderr, "fpucheck: %s\n", option_error(code, argv, long_options).c_str());
        if (code == '?' || code == ':' || !take(o, code, optarg, op_text)) {
            std::fputs(try_help_line("fpucheck").c_str(), stderr);
            return std::nullopt;
        }
        given.push_back(code);
    }
    if (!o.help && !o.version && !settle(o, given, op_text)) {
        std::fputs(try_help_line("fpucheck").c_str(), stderr);
        return std::nullopt;
    }
    return o;
}
