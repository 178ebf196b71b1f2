// scenepack: converts a scene description on standard input into its words
// on standard output, raw or, with "-h", as hexadecimal lines. --help and
// --version, each alone, say what they say for every program; any other
// argument gives raw words.
#include <cstdio>
#include <cstring>

#include "cli/usage.h"
#include "scenepack/finish.h"
#include "scenepack/formats.h"
#include "scenepack/scene.h"
#include "scenepack/scene_input.h"
#include "scenepack/scene_output.h"

namespace {

const char help[] =
    "Usage: scenepack [-h] < SCENE > WORDS\n"
    "Converts a scene description, whitespace-separated numbers on standard input,\n"
    "into 32-bit words on standard output, each least significant byte first.\n"
    "\n"
    "  -h         one byte per line as two upper-case hex digits (exactly one\n"
    "             argument, exactly -h; anything else gives raw bytes)\n"
    "  --help     show this help (exactly one argument)\n"
    "  --version  show the version (exactly one argument)\n"
    "\n"
    "Status: 0 when the scene is converted, 1 when it is faulty or standard output\n"
    "cannot be written.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) print_help("scenepack", help);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) print_version("scenepack");
    const byte_format out = argc == 2 && std::strcmp(argv[1], "-h") == 0 ? H : B;
    start_reading(stdin);
    start_writing(stdout);
    sld(out);
    check_scene_end();
    finish("");
}
