// scenepack: converts a scene description on standard input into its words
// on standard output, raw or, with "-h", as hexadecimal lines.
#include <cstdio>
#include <cstring>

#include "scenepack/finish.h"
#include "scenepack/formats.h"
#include "scenepack/scene.h"
#include "scenepack/scene_input.h"
#include "scenepack/scene_output.h"

int main(int argc, char** argv) {
    const byte_format out = argc == 2 && std::strcmp(argv[1], "-h") == 0 ? H : B;
    start_reading(stdin);
    start_writing(stdout);
    sld(out);
    check_scene_end();
    finish("");
}
