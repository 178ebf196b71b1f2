// The difference viewers: each turns a pixel of the first picture and the
// pixel of the second at the same place into the pixel the difference
// picture shows there. A viewer knows only the maximum value of the picture
// it draws (255, or 65535 for 16-bit pictures); compare uses it through the base.
#pragma once

#include <cstdint>
#include <memory>

#include "imgdelta/pixel.h"

class diff_viewer {
public:
    explicit diff_viewer(int top = 255) : top_(top) {}
    virtual pixel diff(const pixel& a, const pixel& b) const = 0;
    virtual ~diff_viewer() = default;

    // The maximum value of the difference picture.
    int top() const { return top_; }

protected:
    int top_;
};

// The absolute difference per channel.
class normal_viewer : public diff_viewer {
public:
    using diff_viewer::diff_viewer;
    pixel diff(const pixel& a, const pixel& b) const override;
};

// Ten times the absolute difference, at most the top, so small differences show.
class enhance_viewer : public diff_viewer {
public:
    using diff_viewer::diff_viewer;
    pixel diff(const pixel& a, const pixel& b) const override;
};

// Five colours for the squared distance: black equal, blue one channel off by
// one, green two or three off by one, yellow up to 6, red beyond.
class classify_viewer : public diff_viewer {
public:
    using diff_viewer::diff_viewer;
    pixel diff(const pixel& a, const pixel& b) const override;
};

// Three colours: black where no channel is off by more than one, yellow for a
// squared distance up to 6, red beyond.
class verify_viewer : public diff_viewer {
public:
    using diff_viewer::diff_viewer;
    pixel diff(const pixel& a, const pixel& b) const override;
};

enum class viewer_kind { normal, enhance, classify, verify };

// The top of a difference picture of samples up to `sample_max`: 8-bit
// pictures get 255, deeper ones 65535.
constexpr int picture_top(int sample_max) { return sample_max <= 255 ? 255 : 65535; }

// A viewer of that kind drawing a picture whose maximum value is `top`.
std::unique_ptr<diff_viewer> make_viewer(viewer_kind kind, int top);

// The squared colour distance of two pixels in 64 bits. A channel difference
// of two ints can reach 2^32 - 1, whose square with two others would not fit,
// so each difference counts at most 2^30: exact up to that, and far above
// every threshold the viewers test beyond it.
std::int64_t squared_distance(const pixel& a, const pixel& b);
