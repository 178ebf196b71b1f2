#include "imgdelta/viewers.h"

#include <algorithm>
#include <climits>

namespace {

// The colours, at full strength for the picture's maximum value.
constexpr pixel black{0, 0, 0};
constexpr pixel blue(int top) { return {0, 0, top}; }
constexpr pixel green(int top) { return {0, top, 0}; }
constexpr pixel yellow(int top) { return {top, top, 0}; }
constexpr pixel red(int top) { return {top, 0, 0}; }

// A difference of 2^32 - 1 does not fit a channel; it shows as the largest one.
int channel(std::int64_t value) { return static_cast<int>(std::min<std::int64_t>(value, INT_MAX)); }

// Every enhanced channel is a valid value, as the picture's header says.
int enhanced(std::int64_t value, int top) {
    return static_cast<int>(std::min<std::int64_t>(10 * value, top));
}

std::int64_t square(std::int64_t value) {
    const std::int64_t counted = std::min<std::int64_t>(value, std::int64_t{1} << 30);
    return counted * counted;
}

}  // namespace

std::int64_t squared_distance(const pixel& a, const pixel& b) {
    return square(abs_difference(a.red, b.red)) + square(abs_difference(a.green, b.green)) +
           square(abs_difference(a.blue, b.blue));
}

pixel normal_viewer::diff(const pixel& a, const pixel& b) const {
    return {channel(abs_difference(a.red, b.red)), channel(abs_difference(a.green, b.green)),
            channel(abs_difference(a.blue, b.blue))};
}

pixel enhance_viewer::diff(const pixel& a, const pixel& b) const {
    return {enhanced(abs_difference(a.red, b.red), top_), enhanced(abs_difference(a.green, b.green), top_),
            enhanced(abs_difference(a.blue, b.blue), top_)};
}

pixel classify_viewer::diff(const pixel& a, const pixel& b) const {
    const std::int64_t d = squared_distance(a, b);
    if (d == 0) return black;
    if (d == 1) return blue(top_);
    if (d <= 3) return green(top_);
    if (d <= 6) return yellow(top_);
    return red(top_);
}

pixel verify_viewer::diff(const pixel& a, const pixel& b) const {
    const std::int64_t d = squared_distance(a, b);
    if (d <= 3) return black;
    if (d <= 6) return yellow(top_);
    return red(top_);
}

std::unique_ptr<diff_viewer> make_viewer(viewer_kind kind, int top) {
    switch (kind) {
        case viewer_kind::normal: return std::make_unique<normal_viewer>(top);
        case viewer_kind::enhance: return std::make_unique<enhance_viewer>(top);
        case viewer_kind::classify: return std::make_unique<classify_viewer>(top);
        case viewer_kind::verify: return std::make_unique<verify_viewer>(top);
    }
    return nullptr;
}
