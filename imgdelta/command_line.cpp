#include "imgdelta/command_line.h"

#include <getopt.h>
#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "cli/usage.h"

namespace {

std::optional<viewer_kind> viewer_for_letter(int letter) {
    switch (letter) {
        case 'e': return viewer_kind::enhance;
        case 'c': return viewer_kind::classify;
        case 'v': return viewer_kind::verify;
    }
    return std::nullopt;
}

// "-e", "-c" or "-v", compared as a whole word.
std::optional<viewer_kind> viewer_for_option(std::string_view option) {
    return option.size() == 2 && option[0] == '-' ? viewer_for_letter(option[1]) : std::nullopt;
}

std::optional<fuzz_amount> fuzz_named(const char* text) {
    char* end;
    const double amount = std::strtod(text, &end);
    const bool percent = *end == '%';
    if (end == text || *(percent ? end + 1 : end) != '\0' || !std::isfinite(amount) || amount < 0)
        return std::nullopt;
    return fuzz_amount{amount, percent};
}

enum long_only { metric_option = 256, fuzz_option, fail_option, binary_option, version_option };

constexpr option long_options[] = {
    {"enhance", no_argument, nullptr, 'e'},
    {"classify", no_argument, nullptr, 'c'},
    {"verify", no_argument, nullptr, 'v'},
    {"output", required_argument, nullptr, 'o'},
    {"binary", no_argument, nullptr, binary_option},
    {"metric", required_argument, nullptr, metric_option},
    {"fuzz", required_argument, nullptr, fuzz_option},
    {"fail", no_argument, nullptr, fail_option},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, version_option},
    {nullptr, 0, nullptr, 0},
};

// The options and the two file names, by getopt_long; an unknown option, a
// missing value, a second viewer and any number of files but two are usage
// errors. The first one found is kept; whether it is said in a line of its
// own depends on whether the command line uses an option beyond -e, -c and -v.
void parse_options(int argc, char* argv[], invocation& command) {
    bool viewer_given = false;
    opterr = 0;  // the usage lines say what is wrong
    optind = 0;  // from the start, also when called again
    auto wrong = [&](const std::string& what) {
        if (!command.usage_error) command.usage_problem = what;
        command.usage_error = true;
    };
    int index = -1;
    for (int c; (c = getopt_long(argc, argv, ":ecvo:h", long_options, &index)) != -1; index = -1) {
        if (index >= 0 || (c != 'e' && c != 'c' && c != 'v' && c != '?' && c != ':')) command.extended = true;
        switch (c) {
            case 'e':
            case 'c':
            case 'v':
                if (viewer_given) wrong("a second viewer: " + std::string(argv[optind - 1]));
                viewer_given = true;
                command.viewer = *viewer_for_letter(c);
                break;
            case 'o': command.output = optarg; break;
            case binary_option: command.binary = true; break;
            case fail_option: command.fail = true; break;
            case 'h': command.help = true; break;
            case version_option: command.version = true; break;
            case metric_option:
                if (const auto which = metric_named(optarg))
                    command.metrics.push_back(*which);
                else if (command.error.empty())
                    command.error = std::string("unknown metric: ") + optarg;
                break;
            case fuzz_option:
                if (const auto amount = fuzz_named(optarg))
                    command.fuzz = *amount;
                else if (command.error.empty())
                    command.error = std::string("invalid fuzz: ") + optarg;
                break;
            default: wrong(option_error(c, argv, long_options));
        }
    }
    if (argc - optind < 2)
        wrong(argc - optind == 0 ? "missing file operand" : "missing the second file operand");
    if (argc - optind > 2) wrong(std::string("extra operand '") + argv[optind + 2] + "'");
    if (command.usage_error) return;
    command.first = argv[optind];
    command.second = argv[optind + 1];
}

}  // namespace

picture_format invocation::format() const {
    const std::string_view name = output ? std::string_view(*output) : std::string_view();
    if (name.size() > 4 && strcasecmp(name.data() + name.size() - 4, ".png") == 0) return picture_format::png;
    return binary ? picture_format::binary_ppm : picture_format::plain_ppm;
}

invocation parse_command_line(int argc, char* argv[]) {
    invocation command;
    if (argc == 3) {
        command.first = argv[1];
        command.second = argv[2];
    } else if (argc == 4 && viewer_for_option(argv[1])) {
        command.viewer = *viewer_for_option(argv[1]);
        command.first = argv[2];
        command.second = argv[3];
    } else {
        parse_options(argc, argv, command);
    }
    return command;
}

void usage(std::ostream& out) {
    out << "usage: imgdelta [option] file1 file2\n"
           "options:\n"
           "  -e: enhance differences\n"
           "  -c: classify differences\n"
           "  -v: verify differences\n";
}

void help(std::ostream& out) {
    usage(out);
    out << "  -o, --output FILE  write the difference picture to FILE (PNG when it ends in .png)\n"
           "                     instead of standard output\n"
           "  --binary           write it as binary PPM (P6) rather than plain\n"
           "  --metric NAME      also print ae, pae, mae, mse, rmse or psnr (repeatable)\n"
           "  --fuzz N[%]        count pixels whose channels differ by at most N (or N% of\n"
           "                     the maximum value) as equal\n"
           "  --fail             exit 0 when the pictures are equal, 1 when they differ,\n"
           "                     2 on an error\n"
           "  -h, --help         print this help\n"
           "  --version          print the version\n"
           "Pictures are netpbm (PBM, PGM, PPM, plain or binary, and PAM) or PNG; the long\n"
           "forms of -e, -c and -v are --enhance, --classify and --verify; -o - is\n"
           "standard output.\n"
           "Status: 0 when the pictures are compared (or differ in size), 1 on an error;\n"
           "with --fail, 0 equal, 1 different, 2 on an error.\n";
}
