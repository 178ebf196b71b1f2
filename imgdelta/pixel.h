// One colour value of a picture and the small functions on pixel pairs that
// the viewers and the comparison rest on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

struct pixel {
    // Values stay as read: not clamped, not scaled, negative ones kept.
    int red;
    int green;
    int blue;

    constexpr pixel(int r, int g, int b) : red(r), green(g), blue(b) {}

    bool operator==(const pixel&) const = default;
    bool operator!=(const pixel& other) const { return !(*this == other); }
};

// Absolute value. Channel differences of ints need 33 bits, so this works in 64.
constexpr std::int64_t iabs(std::int64_t a) { return a >= 0 ? a : -a; }

// The absolute difference of two channel values; it always fits.
constexpr std::int64_t abs_difference(int a, int b) { return iabs(std::int64_t{a} - b); }

// A sample of a picture with transparency, shown over black: sample times
// alpha / the maximum value, rounded to the nearest. An alpha above the
// maximum counts as opaque.
constexpr std::uint32_t over_black(std::uint32_t sample, std::uint32_t alpha, std::uint32_t max) {
    const std::uint64_t opacity = alpha < max ? alpha : max;
    return static_cast<std::uint32_t>((sample * opacity + max / 2) / max);
}

// The largest absolute difference over the three channels.
std::int64_t max_error(const pixel& p, const pixel& q);

// Longest text of one pixel: three ints of up to 11 characters and two blanks.
inline constexpr std::size_t pixel_text_max = 3 * 11 + 2;

// Writes "red green blue" (no line end) at `out`, returns the end of the text.
char* write_pixel_text(char* out, const pixel& p);

std::ostream& operator<<(std::ostream& out, const pixel& p);
