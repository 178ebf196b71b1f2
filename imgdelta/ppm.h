// A decoded picture and the reader of the plain-text PPM form ("P3").
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "pixel.h"

struct ppm {
    int width;
    int height;
    std::vector<pixel> pixels;  // row by row from the top left, as the file stores them

    ppm(int w, int h, std::vector<pixel> p) : width(w), height(h), pixels(std::move(p)) {}
};

// Decodes the text of a plain PPM picture. Throws std::runtime_error with
// "ppm header error" or "missing pixels".
ppm parse_ppm(std::string_view text);

// Reads and decodes the named file, whose text ends at its first zero byte;
// a file that cannot be opened or read throws std::runtime_error("file not found").
ppm read_ppm(const char* name);
