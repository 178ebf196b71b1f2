// The texts and statuses that every program's command line shares.
#include "cli/usage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void print_and_exit(const char* program, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) std::exit(0);
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", program, std::strerror(errno));
    std::exit(1);
}

}  // namespace

void print_version(const char* program) {
    print_and_exit(program, std::string(program) + " " + tree_version + "\n");
}

void print_help(const char* program, const std::string& help) { print_and_exit(program, help); }

std::string try_help_line(const char* program) {
    return std::string("Try '") + program + " --help' for more information.\n";
}

void usage_error(const char* program, const std::string& what, int status) {
    std::fprintf(stderr, "%s: %s\n%s", program, what.c_str(), try_help_line(program).c_str());
    std::exit(status);
}

std::string option_error(int code, char* const argv[], const option* long_options) {
    // An unknown long option leaves optopt 0; otherwise optopt is the short
    // option, or the code of the long one that getopt_long has just passed
    // (argv[optind - 1], abbreviated perhaps).
    const std::string argument = optind > 0 ? argv[optind - 1] : "";
    const std::string name = argument.substr(0, argument.find('='));
    if (optopt == 0) return "unknown option '" + name + "'";
    bool long_form = false;
    if (name.rfind("--", 0) == 0)
        for (const option* o = long_options; o && o->name; ++o)
            if (o->val == optopt && std::string(o->name).rfind(name.substr(2), 0) == 0) long_form = true;
    const std::string shown = long_form ? name : std::string("-") + static_cast<char>(optopt);
    if (code == ':') return "option '" + shown + "' needs a value";
    return long_form ? "option '" + shown + "' takes no value" : "unknown option '" + shown + "'";
}
