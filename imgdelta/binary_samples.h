// Binary samples as netpbm and PNG store them, a pixel of `depth` samples
// (grey, grey and alpha, RGB, RGB and alpha) of one byte or two, the most
// significant first, turned into the three samples a pixel of a picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imgdelta/pixel.h"

// One pixel at `at`: grey becomes three equal channels, and alpha shows the
// pixel over black.
template <typename Sample, int depth>
void store_pixel(const unsigned char* at, std::uint32_t max, Sample* out) {
    std::uint32_t sample[depth];
    for (int c = 0; c < depth; ++c)
        sample[c] = sizeof(Sample) == 2 ? std::uint32_t{at[2 * c]} << 8 | at[2 * c + 1] : at[c];
    if constexpr (depth <= 2) {
        const std::uint32_t grey = depth == 2 ? over_black(sample[0], sample[1], max) : sample[0];
        out[0] = out[1] = out[2] = static_cast<Sample>(grey);
    } else {
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<Sample>(depth == 4 ? over_black(sample[c], sample[3], max) : sample[c]);
    }
}

template <typename Sample, int depth>
void store_pixels_of_depth(const unsigned char* at, std::size_t count, std::uint32_t max, Sample* out) {
    for (std::size_t i = 0; i < count; ++i, at += depth * sizeof(Sample), out += 3)
        store_pixel<Sample, depth>(at, max, out);
}

// `count` pixels of `depth` (1 to 4) samples at `at`, whose maximum value is
// `max`, as 3 * `count` samples at `out`.
template <typename Sample>
void store_pixels(const unsigned char* at, std::size_t count, int depth, std::uint32_t max, Sample* out) {
    using storer = void (*)(const unsigned char*, std::size_t, std::uint32_t, Sample*);
    constexpr storer of_depth[] = {store_pixels_of_depth<Sample, 1>, store_pixels_of_depth<Sample, 2>,
                                   store_pixels_of_depth<Sample, 3>, store_pixels_of_depth<Sample, 4>};
    of_depth[depth - 1](at, count, max, out);
}
