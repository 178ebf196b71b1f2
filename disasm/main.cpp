// disasm IMAGE [-d] [-b PC] [-n LINES] [-s] [--map MAP | --no-map] [--no-prefix] [--abi-names]
//        [--aliases] [--profile FILE]
#include <getopt.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "cli/usage.h"
#include "disasm/listing.h"
#include "disasm/profile_annotation.h"
#include "isa/program_image.h"
#include "isa/symbol_map.h"

namespace {

const char usage[] =
    "usage: disasm IMAGE [-d] [-b PC] [-n LINES] [-s] [--map MAP | --no-map] [--no-prefix]\n"
    "              [--abi-names] [--aliases] [--profile FILE]\n";

const char help[] =
    "Lists the code of the program image IMAGE: address, word and instruction. With\n"
    "the symbol map that assemble wrote beside it (IMAGE.map), labels, names and\n"
    "data are listed too.\n"
    "\n"
    "  -b PC              list only the words around PC, and mark it\n"
    "  -n LINES           the words on each side of PC (8)\n"
    "  -d                 disassemble (what disasm always does)\n"
    "  -s, --source       list an assembly source that gives back every word\n"
    "      --map MAP      read the symbol map MAP instead of IMAGE.map\n"
    "      --no-map       read no symbol map\n"
    "      --no-prefix    the image has no step-command block: list every word\n"
    "      --abi-names    name the registers as the calling convention does (sp, lr, a1)\n"
    "      --aliases      show the pseudo-instruction of a word where one gives it\n"
    "                     (RET, CALL, MOV, FBGE for FBLE, ...)\n"
    "      --profile FILE each word's executions and cache events from FILE, a\n"
    "                     report of simulate --profile on IMAGE; '*' marks a word\n"
    "                     that ran at least 1% of all instructions\n"
    "  -h, --help         show this help\n"
    "      --version      show the version\n"
    "\n"
    "IMAGE - reads the image from standard input (with no map unless --map names\n"
    "one). Status: 0 when listed, 1 when the image or the map cannot be read or the\n"
    "listing written, 2 on a wrong command line.\n";

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "disasm: %s\n", message.c_str());
    std::exit(1);
}

[[noreturn]] void usage_error(const std::string& what) { ::usage_error("disasm", what, 2); }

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
    bool source = false;
    std::optional<std::string> map;  // nullopt: IMAGE.map, if there is one
    bool read_map = true;
    listing_style style;
    std::optional<std::string> profile;
};

options parse_arguments(int argc, char** argv) {
    enum { no_prefix = 256, map, no_map, abi_names, aliases, profile, version };
    const option long_options[] = {
        {"source", no_argument, nullptr, 's'},
        {"map", required_argument, nullptr, map},
        {"no-map", no_argument, nullptr, no_map},
        {"no-prefix", no_argument, nullptr, no_prefix},
        {"abi-names", no_argument, nullptr, abi_names},
        {"aliases", no_argument, nullptr, aliases},
        {"profile", required_argument, nullptr, profile},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, version},
        {nullptr, 0, nullptr, 0},
    };
    options o;
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":b:n:dsh", long_options, nullptr)) != -1;) {
        switch (c) {
            case 'b': {
                const std::string text = optarg;
                auto value = decimal(text);
                if (!value) usage_error("PC '" + text + "' is not a number");
                if (*value < INT32_MIN || *value > INT32_MAX) usage_error("PC " + text + " out of range");
                o.pc = value;
                break;
            }
            case 'n': {
                const std::string text = optarg;
                auto value = decimal(text);
                if (!value || *value < 0 || *value > int64_t{1} << 20)
                    usage_error("LINES '" + text + "' is not a number from 0 to 1048576");
                o.context = *value;
                break;
            }
            case 'd': break;  // disassembly is all disasm does; the console asks for it by name
            case 's': o.source = true; break;
            case map: o.map = optarg; break;
            case no_map: o.read_map = false; break;
            case no_prefix: o.has_prefix = false; break;
            case abi_names: o.style.abi_names = true; break;
            case aliases: o.style.aliases = true; break;
            case profile: o.profile = optarg; break;
            case 'h': print_help("disasm", std::string(usage) + '\n' + help);
            case version: print_version("disasm");
            default: usage_error(option_error(c, argv, long_options));
        }
    }
    if (optind == argc) usage_error("missing file operand");
    if (optind + 1 < argc) usage_error(std::string("extra operand '") + argv[optind + 1] + "'");
    o.image = argv[optind];
    if (o.map && !o.read_map) fail("--map and --no-map exclude each other");
    if (o.source && o.pc) fail("-s lists the whole image: it takes no -b");
    if (o.source && o.profile) fail("-s lists a source: it takes no --profile");
    return o;
}

// "-" is standard input.
std::string read_image(const std::string& path) {
    FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file) fail("cannot read " + path + ": " + std::strerror(errno));
    // The simulator loads no more than its memory holds.
    std::string bytes(memory_bytes, '\0');
    size_t length = std::fread(bytes.data(), 1, bytes.size(), file);
    if (std::ferror(file)) fail("cannot read " + path + ": " + std::strerror(errno));
    std::fclose(file);
    bytes.resize(length);
    return bytes;
}

// The map named by --map must be the image's; the one found beside the image
// is left out, with a warning, when it is not.
std::optional<symbol_map> read_map(const options& o, const std::string& image) {
    if (!o.read_map || (o.image == "-" && !o.map)) return std::nullopt;
    image_map found = map_of_image(o.image, image, o.map);
    if (found.error.empty()) return std::move(found.map);
    if (o.map) fail(found.error);
    std::fprintf(stderr, "disasm: %s; listing without it\n", found.error.c_str());
    return std::nullopt;
}

// The words of the report FILE, which must be the image's.
std::optional<profile_reading> read_profile(const options& o, const std::string& image) {
    if (!o.profile) return std::nullopt;
    const std::string& path = *o.profile;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) fail("cannot read " + path + ": " + std::strerror(errno));
    std::string text;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    if (std::ferror(file)) fail("cannot read " + path + ": " + std::strerror(errno));
    std::fclose(file);
    profile_reading read = read_profile_words(text);
    if (!read.error.empty()) fail(path + ": " + read.error);
    if (read.image && !(*read.image == stamp_of(image)))
        fail(path + " is the profile of another image than " + o.image);
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    options o = parse_arguments(argc, argv);
    const std::string image = read_image(o.image);
    const std::optional<symbol_map> map = read_map(o, image);
    const symbol_map* names = map ? &*map : nullptr;
    const std::optional<profile_reading> profile = read_profile(o, image);
    const line_annotation annotate = profile ? profile_annotation(*profile) : line_annotation{};
    std::vector<uint32_t> code = code_words(image, o.has_prefix);
    // The source ends with the .prefix that gives the step-command block back.
    const bool has_block = o.has_prefix && image.size() >= step_prefix_bytes;
    std::string text =
        o.source
            ? assembly_source(code, names, o.style) +
                  (has_block
                       ? prefix_directive(std::string_view(image).substr(image.size() - step_prefix_bytes))
                       : "")
        : o.pc ? listing_around(code, *o.pc, o.context, names, o.style, annotate)
               : listing(code, names, o.style, annotate);
    if (profile) text = annotation_heading(*profile) + text;
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail("cannot write the listing");
    return 0;
}
