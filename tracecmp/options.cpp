#include "tracecmp/options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cli/usage.h"

namespace {

const char usage_text[] =
    "Usage: tracecmp [OPTION]... EXPECTED ACTUAL\n"
    "Compares two instruction traces line by line, instruction against instruction:\n"
    "EXPECTED as simulate --trace writes it, ACTUAL as a board or an RTL simulation\n"
    "writes it, also without the count and disassembly columns. Reports the first\n"
    "difference with the instructions before it. A FILE of - is standard input.\n"
    "\n"
    "  --fields LIST    the fields to compare, separated by commas: count, pc, word,\n"
    "                   disassembly, effect (default: every field both files have)\n"
    "  -C, --context N  show N instructions before a difference (default 5)\n"
    "  --image FILE     disassemble with the labels of FILE's symbol map (FILE.map)\n"
    "  --max N          report up to N differences before stopping (default 1,\n"
    "                   0: every one)\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "\n"
    "Exit status: 0 when the traces agree, 1 when they differ or one ends early,\n"
    "2 on an error (a malformed line is named by file and line).\n";

enum option_code { fields_option = 256, image_option, max_option, version_option };

const option long_options[] = {
    {"fields", required_argument, nullptr, fields_option},
    {"context", required_argument, nullptr, 'C'},
    {"image", required_argument, nullptr, image_option},
    {"max", required_argument, nullptr, max_option},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, version_option},
    {nullptr, 0, nullptr, 0},
};

bool usage_error(const std::string& message) {
    std::fprintf(stderr, "tracecmp: %s\n%s", message.c_str(), try_help_line("tracecmp").c_str());
    return false;
}

bool whole_number(const char* option, const char* text, uint64_t high, uint64_t& value) {
    char* end;
    errno = 0;
    unsigned long long n = std::strtoull(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || errno == ERANGE || n > high)
        return usage_error(std::string(option) + " wants a whole number from 0 to " + std::to_string(high) +
                           ": '" + text + "'");
    value = n;
    return true;
}

bool field_list(const char* text, std::array<bool, trace_fields>& fields) {
    std::string_view list = text;
    for (size_t at = 0; at <= list.size();) {
        size_t comma = std::min(list.find(',', at), list.size());
        std::optional<trace_field> f = field_named(list.substr(at, comma - at));
        if (!f)
            return usage_error(
                std::string("--fields wants count, pc, word, disassembly and effect, separated by "
                            "commas: '") +
                text + "'");
        fields[static_cast<int>(*f)] = true;
        at = comma + 1;
    }
    return true;
}

}  // namespace

std::optional<tracecmp_options> parse_options(int argc, char** argv, int& status) {
    tracecmp_options o;
    status = 2;
    optind = 0;
    opterr = 0;
    uint64_t n;
    for (int code; (code = getopt_long(argc, argv, ":C:h", long_options, nullptr)) != -1;) {
        bool ok = true;
        switch (code) {
            case fields_option: ok = field_list(optarg, o.fields); break;
            case 'C':
                ok = whole_number("--context", optarg, 1000, n);
                o.context = static_cast<int>(n);
                break;
            case image_option: o.image = optarg; break;
            case max_option: ok = whole_number("--max", optarg, UINT64_MAX, o.max); break;
            case 'h':
                status = std::fputs(usage_text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 2;
                return std::nullopt;
            case version_option: print_version("tracecmp");
            case ':': ok = usage_error(std::string("option '") + argv[optind - 1] + "' wants a value"); break;
            default:
                ok = usage_error(optopt ? std::string("unknown option '-") + static_cast<char>(optopt) + "'"
                                        : std::string("unknown option '") + argv[optind - 1] + "'");
        }
        if (!ok) return std::nullopt;
    }
    if (argc - optind < 2) {
        usage_error(argc == optind ? "missing file operands"
                                   : "missing file operand after '" + std::string(argv[optind]) + "'");
        return std::nullopt;
    }
    if (argc - optind > 2) {
        usage_error(std::string("extra operand '") + argv[optind + 2] + "'");
        return std::nullopt;
    }
    o.expected = argv[optind];
    o.actual = argv[optind + 1];
    if (o.expected == "-" && o.actual == "-") {
        usage_error("only one of the traces can be standard input");
        return std::nullopt;
    }
    return o;
}
