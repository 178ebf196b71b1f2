// A decoded picture and its readers: plain and binary PPM ("P3", "P6") and
// PNG, told apart by the first bytes of the file.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "imgdelta/pixel.h"

struct ppm {
    int width;
    int height;
    std::vector<pixel> pixels;  // row by row from the top left, as the file stores them
    int max_value;              // of a sample: 255 for 8 bits, up to 65535

    ppm(int w, int h, std::vector<pixel> p, int max = 255)
        : width(w), height(h), pixels(std::move(p)), max_value(max) {}
};

// Decodes a picture held in memory, which ends once the pixels that its
// header announces are read (plain text also at its first zero byte).
// Throws std::runtime_error with "ppm header error", "missing pixels", "png
// error: " and what is wrong, or, when the pixels cannot fit in memory,
// "picture too large".
ppm parse_ppm(std::string_view bytes);

// Reads and decodes the named file as far as its picture goes, a chunk at a
// time. Throws as parse_ppm does, and "is a directory", "file not found" or
// the system's reason ("Permission denied") for a file that cannot be opened
// or read.
ppm read_ppm(const char* name);

// Makes room for `count` pixels; std::runtime_error("picture too large") when
// they cannot fit in the memory that the process may use.
void reserve_pixels(std::vector<pixel>& pixels, std::uint64_t count);
