// assemble SOURCE -o IMAGE [--no-prefix] [--listing-command CMD]
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "assemble/assembler.h"
#include "assemble/image_file.h"

namespace {

const char usage[] = "usage: assemble SOURCE -o IMAGE [--no-prefix] [--listing-command CMD]\n";

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "assemble: " << message << '\n';
    std::exit(1);
}

[[noreturn]] void usage_error() {
    std::cerr << usage;
    std::exit(1);
}

struct options {
    std::string source;
    std::string image;
    bool with_prefix = true;
    bool listing_command_given = false;
    std::string listing_command;
};

options parse_arguments(int argc, char** argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" || arg == "--listing-command") {
            if (i + 1 == argc) usage_error();
            (arg == "-o" ? o.image : o.listing_command) = argv[++i];
            if (arg != "-o") o.listing_command_given = true;
        } else if (arg == "--no-prefix") {
            o.with_prefix = false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "assemble: unknown option " << arg << '\n';
            usage_error();
        } else if (o.source.empty()) {
            o.source = arg;
        } else {
            usage_error();
        }
    }
    if (o.source.empty() || o.image.empty()) usage_error();
    if (o.listing_command_given && !o.with_prefix)
        fail("--no-prefix and --listing-command exclude each other");
    if (o.listing_command.size() > max_prefix_text)
        fail("listing command of " + std::to_string(o.listing_command.size()) + " bytes is longer than " +
             std::to_string(max_prefix_text));
    return o;
}

// Far more than any program needs (the memory holds 1,048,576 words), and a
// bound for an endless stream such as /dev/zero.
constexpr size_t longest_source = size_t{1} << 28;

using file_pointer = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

file_pointer open_source(const std::string& path) {
    file_pointer in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    return in;
}

std::string read_source(std::FILE* in, const std::string& path) {
    std::string text;
    char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        text.append(chunk, got);
        if (text.size() > longest_source)
            throw std::runtime_error("cannot read " + path + ": longer than " +
                                     std::to_string(longest_source) + " bytes");
    }
    // A directory opens but cannot be read: that is no empty program.
    if (std::ferror(in)) throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    return text;
}

// The image is prepared before the source is read, so that a name it cannot
// take is reported at once; a failure on the way removes what was prepared.
int assemble_file(const options& o) {
    const file_pointer source = open_source(o.source);
    struct stat source_status;
    if (fstat(fileno(source.get()), &source_status) != 0)
        throw std::runtime_error("cannot read " + o.source + ": " + std::strerror(errno));
    image_file image(o.image, {{"source file", o.source, source_status}});
    assembly program = assemble(read_source(source.get(), o.source));
    for (const auto& e : program.errors) std::cerr << o.source << ':' << e.line << ": " << e.message << '\n';
    if (!program.errors.empty()) return 1;
    // The command line's listing command replaces a .prefix of the source.
    if (o.listing_command_given) program.prefix = listing_command_prefix(o.listing_command);
    image.write(image_bytes(program, o.with_prefix));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const options o = parse_arguments(argc, argv);
    // A reader of IMAGE that goes away is a failed write, reported as one.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return assemble_file(o);
    } catch (const std::runtime_error& error) {
        fail(error.what());
    }
}
