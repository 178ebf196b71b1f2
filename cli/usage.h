// What every program of the tool-set says the same way: `--version`, `--help`
// and a usage error ("unknown option '--bogus'", then "Try 'PROG --help' for
// more information.").
#pragma once

#include <getopt.h>

#include <string>

// The tree's version: the release number, or what git says of the checkout
// the programs were built from (1.0+g1234abc, 1.0+g1234abc.dirty).
extern const char tree_version[];

// "PROGRAM VERSION" on standard output; exits 0, or 1 when standard output
// cannot be written.
[[noreturn]] void print_version(const char* program);

// The help on standard output; exits 0, or 1 when standard output cannot be
// written.
[[noreturn]] void print_help(const char* program, const std::string& help);

// "PROGRAM: WHAT" and the line that points to --help on standard error;
// exits with `status`.
[[noreturn]] void usage_error(const char* program, const std::string& what, int status);

// The line that points to --help, with its line end.
std::string try_help_line(const char* program);

// What getopt_long (called with opterr = 0 and a leading ':' in its short
// options) found wrong in the argument it returned '?' or ':' for:
// "unknown option '--bogus'", "unknown option '-x'", "option '--output'
// needs a value", "option '--help' takes no value".
std::string option_error(int code, char* const argv[], const option* long_options);
