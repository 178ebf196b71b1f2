// scenepack [--size WxH] [-h]: converts a scene description on standard
// input into its words on standard output, raw or, with "-h" alone beside
// --size, as hexadecimal lines; --size writes the picture's size ahead of
// the scene (scenepack/scene_header.h). --help and --version, each alone,
// say what they say for every program; any other argument gives raw words.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/usage.h"
#include "scenepack/finish.h"
#include "scenepack/formats.h"
#include "scenepack/number_words.h"
#include "scenepack/scene.h"
#include "scenepack/scene_header.h"
#include "scenepack/scene_input.h"
#include "scenepack/scene_output.h"

namespace {

struct picture_size {
    uint32_t width, height;
};

// "WxH", each a whole number from 1 to 2147483647.
std::optional<picture_size> size_of(const std::string& text) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const item_value width = integer_item(text.substr(0, x)), height = integer_item(text.substr(x + 1));
    if (width.fault != word_fault::none || height.fault != word_fault::none) return std::nullopt;
    if (static_cast<int32_t>(width.bits) < 1 || static_cast<int32_t>(height.bits) < 1) return std::nullopt;
    if (text[0] == '+' || text[0] == '-' || text[x + 1] == '+') return std::nullopt;
    return picture_size{width.bits, height.bits};
}

[[noreturn]] void bad_size(const std::string& text) {
    std::fprintf(stderr, "scenepack: --size '%s': expected WxH, two whole numbers from 1 (640x480)\n",
                 text.c_str());
    std::exit(2);
}

const char help[] =
    "Usage: scenepack [--size WxH] [-h] < SCENE > WORDS\n"
    "Converts a scene description, whitespace-separated numbers on standard input,\n"
    "into 32-bit words on standard output, each least significant byte first.\n"
    "\n"
    "  -h           one byte per line as two upper-case hex digits (exactly -h,\n"
    "               alone or beside --size; anything else gives raw bytes)\n"
    "  --size WxH   the picture's size ahead of the scene: a magic word, W and H\n"
    "  --help       show this help (exactly one argument)\n"
    "  --version    show the version (exactly one argument)\n"
    "\n"
    "Status: 0 when the scene is converted, 1 when it is faulty or standard output\n"
    "cannot be written, 2 for a --size that is not WxH.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) print_help("scenepack", help);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) print_version("scenepack");
    // --size and its value are taken out; the rest decides the format as
    // without it: exactly "-h" for hexadecimal lines, anything else raw.
    std::optional<picture_size> size;
    std::vector<const char*> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" || arg.rfind("--size=", 0) == 0) {
            if (arg == "--size" && i + 1 == argc) bad_size("");
            const std::string value = arg == "--size" ? argv[++i] : arg.substr(7);
            size = size_of(value);
            if (!size) bad_size(value);
        } else {
            rest.push_back(argv[i]);
        }
    }
    const byte_format out = rest.size() == 1 && std::strcmp(rest[0], "-h") == 0 ? H : B;
    start_reading(stdin);
    start_writing(stdout);
    if (size) {
        write_word(out, scene_size_magic);
        write_word(out, size->width);
        write_word(out, size->height);
    }
    sld(out);
    check_scene_end();
    finish("");
}
