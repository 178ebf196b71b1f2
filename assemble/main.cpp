// assemble SOURCE -o IMAGE [--no-prefix] [--listing-command CMD]
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "assembler.h"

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
    if (o.listing_command_given && !o.with_prefix) fail("--no-prefix and --listing-command exclude each other");
    if (o.listing_command.size() > max_prefix_text)
        fail("listing command of " + std::to_string(o.listing_command.size()) + " bytes is longer than " +
             std::to_string(max_prefix_text));
    return o;
}

std::string read_source(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) fail("cannot read " + path);
    return text.str();
}

// Writes the image under a temporary name in the same folder and renames it
// into place, so that IMAGE is either complete or untouched.
void write_image(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    fs::path target(path);
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0) fail("cannot write " + path + ": " + std::strerror(errno));
    int error = 0;
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) error = errno;
    for (size_t done = 0; !error && done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n >= 0) done += static_cast<size_t>(n);
        else if (errno != EINTR) error = errno;
    }
    if (close(fd) != 0 && !error) error = errno;
    if (!error && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        std::remove(temp.c_str());
        fail("cannot write " + path + ": " + std::strerror(error));
    }
}

}  // namespace

int main(int argc, char** argv) {
    options o = parse_arguments(argc, argv);
    assembly program = assemble(read_source(o.source));
    for (const auto& e : program.errors) std::cerr << o.source << ':' << e.line << ": " << e.message << '\n';
    if (!program.errors.empty()) return 1;
    // The command line's listing command replaces a .prefix of the source.
    if (o.listing_command_given) program.prefix = listing_command_prefix(o.listing_command);
    write_image(o.image, image_bytes(program, o.with_prefix));
    return 0;
}
