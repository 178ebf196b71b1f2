// disasm IMAGE [-d] [-b PC] [-n LINES] [--no-prefix]
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "disasm/listing.h"
#include "isa/program_image.h"

namespace {

const char usage[] = "usage: disasm IMAGE [-d] [-b PC] [-n LINES] [--no-prefix]\n";

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "disasm: %s\n", message.c_str());
    std::exit(1);
}

[[noreturn]] void usage_error() {
    std::fputs(usage, stderr);
    std::exit(1);
}

std::optional<int64_t> decimal(const std::string& text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct options {
    std::string image;
    std::optional<int64_t> pc;
    int64_t context = 8;
    bool has_prefix = true;
};

options parse_arguments(int argc, char** argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-b" || arg == "-n") {
            if (i + 1 == argc) usage_error();
            std::string text = argv[++i];
            auto value = decimal(text);
            if (arg == "-b") {
                if (!value) fail("PC '" + text + "' is not a number");
                if (*value < INT32_MIN || *value > INT32_MAX) fail("PC " + text + " out of range");
                o.pc = value;
            } else {
                if (!value || *value < 0 || *value > int64_t{1} << 20)
                    fail("LINES '" + text + "' is not a number from 0 to 1048576");
                o.context = *value;
            }
        } else if (arg == "-d") {
            // Disassembly is all disasm does; the console asks for it by name.
        } else if (arg == "--no-prefix") {
            o.has_prefix = false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "disasm: unknown option %s\n", arg.c_str());
            usage_error();
        } else if (o.image.empty()) {
            o.image = arg;
        } else {
            usage_error();
        }
    }
    if (o.image.empty()) usage_error();
    return o;
}

std::string read_image(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) fail("cannot read " + path + ": " + std::strerror(errno));
    // The simulator loads no more than its memory holds.
    std::string bytes(memory_bytes, '\0');
    size_t length = std::fread(bytes.data(), 1, bytes.size(), file);
    if (std::ferror(file)) fail("cannot read " + path + ": " + std::strerror(errno));
    std::fclose(file);
    bytes.resize(length);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    options o = parse_arguments(argc, argv);
    std::vector<uint32_t> code = code_words(read_image(o.image), o.has_prefix);
    std::string text = o.pc ? listing_around(code, *o.pc, o.context) : listing(code);
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail("cannot write the listing");
    return 0;
}
