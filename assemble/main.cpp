// assemble SOURCE -o IMAGE [--no-prefix] [--listing-command CMD]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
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

// Far more than any program needs (the memory holds 1,048,576 words), and a
// bound for an endless stream such as /dev/zero.
constexpr size_t longest_source = size_t{1} << 28;

std::string read_source(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) fail("cannot read " + path + ": " + std::strerror(errno));
    std::string text;
    char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;) {
        text.append(chunk, got);
        if (text.size() > longest_source)
            fail("cannot read " + path + ": longer than " + std::to_string(longest_source) + " bytes");
    }
    // A directory opens but cannot be read: that is no empty program.
    if (std::ferror(in.get())) fail("cannot read " + path + ": " + std::strerror(errno));
    return text;
}

// Writes all the bytes to fd; 0, or the errno of the failed write.
int write_all(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n >= 0) done += static_cast<size_t>(n);
        else if (errno != EINTR) return errno;
    }
    return 0;
}

// An IMAGE that is a device or a pipe (/dev/stdout, a FIFO) is written in
// place: renaming a file over it would replace it.
bool is_special_file(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// Writes the image under a temporary name in the same folder and renames it
// into place, so that IMAGE is either complete or untouched.
void write_image(const std::string& path, const std::string& bytes) {
    if (is_special_file(path)) {
        int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0) fail("cannot write " + path + ": " + std::strerror(errno));
        int error = write_all(fd, bytes);
        if (close(fd) != 0 && !error) error = errno;
        if (error) fail("cannot write " + path + ": " + std::strerror(error));
        return;
    }
    namespace fs = std::filesystem;
    fs::path target(path);
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0) fail("cannot write " + path + ": " + std::strerror(errno));
    int error = 0;
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) error = errno;
    if (!error) error = write_all(fd, bytes);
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
