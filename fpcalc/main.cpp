// fpcalc: one operation of the processor's floating-point unit or of its
// SIN, COS and ATAN unit, computed by the model, or one word decoded.
//
//   fpcalc [-v | --host] OP A [B]
//   fpcalc WORD
#include <getopt.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/usage.h"
#include "fpcalc/calculation.h"
#include "fpucheck/unit_operations.h"

namespace {

const char usage_text[] =
    "Usage: fpcalc [OPTION]... OP A [B]\n"
    "  or:  fpcalc WORD\n"
    "Computes one operation of the processor's floating-point unit as the\n"
    "simulator does, bit for bit: OP is fadd, fsub, fmul, finv, fsqrt, sin, cos or\n"
    "atan (either case); A and B are decimal numbers, converted as the assembler's\n"
    ".float converts them, or words written 0x and hex digits. Prints the result\n"
    "word and its value, the shortest decimal that converts back to it. With a\n"
    "WORD alone, decodes it: its fields, value and class.\n"
    "\n"
    "  -v, --verbose    also the fields of the operands, the exact result with the\n"
    "                   part of it that the truncation drops, and the result's fields\n"
    "      --host       also the host's IEEE single result, and the difference in\n"
    "                   units of its last place\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n";

int usage_error(const std::string& message) {
    std::fprintf(stderr, "fpcalc: %s\n%s", message.c_str(), try_help_line("fpcalc").c_str());
    return 2;
}

int print(const std::string& text) {
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 2;
}

enum option_code { host_option = 256, version_option };

const option long_options[] = {
    {"verbose", no_argument, nullptr, 'v'},
    {"host", no_argument, nullptr, host_option},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, version_option},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

int main(int argc, char** argv) {
    bool verbose = false, host = false;
    opterr = 0;
    // '+': operands such as -1.5 are numbers, not options, once OP is seen.
    for (int code; (code = getopt_long(argc, argv, "+vh", long_options, nullptr)) != -1;) {
        switch (code) {
            case 'v': verbose = true; break;
            case host_option: host = true; break;
            case 'h': return print(usage_text);
            case version_option: print_version("fpcalc");
            default:
                return usage_error(optopt ? std::string("unknown option '-") + static_cast<char>(optopt) + "'"
                                          : std::string("unknown option '") + argv[optind - 1] + "'");
        }
    }
    std::vector<std::string> args(argv + optind, argv + argc);
    if (args.empty()) return usage_error("missing operation or word");
    start_unit_model();
    std::string error;
    const unit_operation* op = unit_operation_named(args[0]);
    if (!op) {
        if (args.size() > 1) return usage_error("unknown operation '" + args[0] + "'");
        std::optional<uint32_t> word = operand_word(args[0], error);
        if (!word) return usage_error("'" + args[0] + "' is neither an operation nor a word");
        return print(decoded(*word));
    }
    if (static_cast<int>(args.size()) - 1 != op->operands)
        return usage_error(std::string(op->name) + " takes " +
                           (op->operands == 2 ? "two operands" : "one operand") + ", not " +
                           std::to_string(args.size() - 1));
    uint32_t words[2] = {0, 0};
    for (int i = 0; i < op->operands; ++i) {
        std::optional<uint32_t> w = operand_word(args[static_cast<size_t>(i + 1)], error);
        if (!w) return usage_error(error);
        words[i] = *w;
    }
    std::string text = verbose ? steps(*op, words[0], words[1]) : result_line(op->result(words[0], words[1]));
    if (host) text = (verbose ? text : "") + against_host(*op, words[0], words[1]);
    return print(text);
}
