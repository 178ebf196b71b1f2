// The difference viewers: each turns a pixel of the first picture and the
// pixel of the second at the same place into the pixel the difference
// picture shows there. They hold no state; compare uses them through the base.
#pragma once

#include <cstdint>

#include "imgdelta/pixel.h"

class diff_viewer {
public:
    virtual pixel diff(const pixel& a, const pixel& b) const = 0;
    virtual ~diff_viewer() = default;
};

// The absolute difference per channel.
class normal_viewer : public diff_viewer {
public:
    pixel diff(const pixel& a, const pixel& b) const override;
};

// Ten times the absolute difference, at most 255, so small differences show.
class enhance_viewer : public diff_viewer {
public:
    pixel diff(const pixel& a, const pixel& b) const override;
};

// Five colours for the squared distance: black equal, blue one channel off by
// one, green two or three off by one, yellow up to 6, red beyond.
class classify_viewer : public diff_viewer {
public:
    pixel diff(const pixel& a, const pixel& b) const override;
};

// Three colours: black where no channel is off by more than one, yellow for a
// squared distance up to 6, red beyond.
class verify_viewer : public diff_viewer {
public:
    pixel diff(const pixel& a, const pixel& b) const override;
};

// The squared colour distance of two pixels in 64 bits. A channel difference
// of two ints can reach 2^32 - 1, whose square with two others would not fit,
// so each difference counts at most 2^30: exact up to that, and far above
// every threshold the viewers test beyond it.
std::int64_t squared_distance(const pixel& a, const pixel& b);
