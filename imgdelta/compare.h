// The comparison of two pictures: the difference picture and what is
// counted on the way.
#pragma once

#include <cstdint>
#include <ostream>

#include "imgdelta/picture_writer.h"
#include "imgdelta/ppm.h"
#include "imgdelta/viewers.h"

// What a comparison counts. Pixels whose largest channel difference is
// within the fuzz count as equal: they add nothing but their number.
struct difference {
    std::uint64_t pixels = 0;
    std::uint64_t differing = 0;
    std::int64_t max_error = 0;          // the largest channel difference
    unsigned __int128 absolute_sum = 0;  // of every channel's absolute difference
    unsigned __int128 square_sum = 0;    // of their squares
    int sample_max = 255;                // the maximum value of the samples compared
};

// Pictures of different maximum values are compared at 16 bits: both are
// scaled to 65535, each value v to v * 65535 / max_value, rounded to the
// nearest (halves away from zero).
void match_scales(ppm& first, ppm& second);

// Writes the difference picture that `viewer` draws for each pixel pair to
// `picture`, with the viewer's top as its maximum value. A pair within
// `fuzz` is drawn as two equal pixels. Pictures of different sizes throw
// std::runtime_error("different image size") before anything is written.
difference compare(const diff_viewer* viewer, const ppm& first, const ppm& second, double fuzz,
                   picture_writer& picture);

// The two summary lines: the differing pixels and the largest difference.
void print_summary(const difference& counted, std::ostream& out);
