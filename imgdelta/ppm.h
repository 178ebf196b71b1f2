// A decoded picture and the reader of the plain-text PPM form ("P3").
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "imgdelta/pixel.h"

struct ppm {
    int width;
    int height;
    std::vector<pixel> pixels;  // row by row from the top left, as the file stores them

    ppm(int w, int h, std::vector<pixel> p) : width(w), height(h), pixels(std::move(p)) {}
};

// Decodes the text of a plain PPM picture, which ends at its first zero byte
// or once the pixels that its header announces are read. Throws
// std::runtime_error with "ppm header error", "missing pixels" or, when the
// pixels cannot fit in memory, "picture too large".
ppm parse_ppm(std::string_view text);

// Reads and decodes the named file as far as its picture goes, a chunk at a
// time; a file that cannot be opened or read throws
// std::runtime_error("file not found").
ppm read_ppm(const char* name);
