// A decoded picture and its readers: the netpbm family (plain and binary
// PBM, PGM and PPM, "P1" to "P6", and PAM, "P7") and PNG, told apart by the
// first bytes of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

#include "imgdelta/pixel.h"

// The pixels of a picture row by row from the top left, as the file stores
// them, kept as small as their values allow: binary pictures and bitmaps as
// three samples a pixel (red, green, blue) of one byte, or of two above 8
// bits; plain PPM and PGM as pixels of ints, whose values stand as read.
using pixel_store = std::variant<std::vector<std::uint8_t>, std::vector<std::uint16_t>, std::vector<pixel>>;

// Pixel `i` of a store's elements.
inline pixel pixel_at(const pixel* pixels, std::size_t i) { return pixels[i]; }
template <typename Sample>
pixel pixel_at(const Sample* samples, std::size_t i) {
    return pixel(samples[3 * i], samples[3 * i + 1], samples[3 * i + 2]);
}

struct ppm {
    int width;
    int height;
    pixel_store store;
    int max_value;  // of a sample: 255 for 8 bits, up to 65535

    ppm(int w, int h, std::vector<pixel> p, int max = 255)
        : width(w), height(h), store(std::move(p)), max_value(max) {}
    ppm(int w, int h, pixel_store s, int max) : width(w), height(h), store(std::move(s)), max_value(max) {}

    // The number of pixels held.
    std::size_t size() const;
    // Every pixel.
    std::vector<pixel> pixels() const;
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

// Throws std::runtime_error("picture too large") unless `count` things of
// `size` bytes fit in the memory that the process may use.
void check_room_in_memory(std::uint64_t count, std::size_t size);

// Makes room for `count` elements, or throws "picture too large".
template <typename T>
void reserve_room(std::vector<T>& elements, std::uint64_t count) {
    check_room_in_memory(count, sizeof(T));
    try {
        elements.reserve(count);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("picture too large");
    } catch (const std::length_error&) {
        throw std::runtime_error("picture too large");
    }
}
