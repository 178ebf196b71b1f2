#include "imgdelta/viewers.h"

#include <algorithm>
#include <climits>

namespace {

constexpr pixel black{0, 0, 0};
constexpr pixel blue{0, 0, 255};
constexpr pixel green{0, 255, 0};
constexpr pixel yellow{255, 255, 0};
constexpr pixel red{255, 0, 0};

// A difference of 2^32 - 1 does not fit a channel; it shows as the largest one.
int channel(std::int64_t value) { return static_cast<int>(std::min<std::int64_t>(value, INT_MAX)); }

// Every enhanced channel is a valid 8-bit value, as the picture's header says.
int enhanced(std::int64_t value) { return static_cast<int>(std::min<std::int64_t>(10 * value, 255)); }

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
    return {enhanced(abs_difference(a.red, b.red)), enhanced(abs_difference(a.green, b.green)),
            enhanced(abs_difference(a.blue, b.blue))};
}

pixel classify_viewer::diff(const pixel& a, const pixel& b) const {
    const std::int64_t d = squared_distance(a, b);
    if (d == 0) return black;
    if (d == 1) return blue;
    if (d <= 3) return green;
    if (d <= 6) return yellow;
    return red;
}

pixel verify_viewer::diff(const pixel& a, const pixel& b) const {
    const std::int64_t d = squared_distance(a, b);
    if (d <= 3) return black;
    if (d <= 6) return yellow;
    return red;
}
