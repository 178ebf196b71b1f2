#include "imgdelta/compare.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace {

int scaled_to_16_bits(int value, int max_value) {
    const std::int64_t magnitude =
        (std::int64_t{std::abs(std::int64_t{value})} * 65535 + max_value / 2) / max_value;
    return static_cast<int>(std::clamp<std::int64_t>(value < 0 ? -magnitude : magnitude, INT_MIN, INT_MAX));
}

void scale_to_16_bits(ppm& picture) {
    if (picture.max_value == 65535) return;
    for (pixel& p : picture.pixels)
        p = pixel(scaled_to_16_bits(p.red, picture.max_value), scaled_to_16_bits(p.green, picture.max_value),
                  scaled_to_16_bits(p.blue, picture.max_value));
    picture.max_value = 65535;
}

}  // namespace

void match_scales(ppm& first, ppm& second) {
    if (first.max_value == second.max_value) return;
    scale_to_16_bits(first);
    scale_to_16_bits(second);
}

difference compare(const diff_viewer* viewer, const ppm& first, const ppm& second, double fuzz,
                   picture_writer& picture) {
    // The pixel counts are checked too, so that no index below walks past
    // the second picture's pixels.
    if (first.width != second.width || first.height != second.height ||
        first.pixels.size() != second.pixels.size())
        throw std::runtime_error("different image size");

    difference counted;
    counted.pixels = first.pixels.size();
    counted.sample_max = first.max_value;
    // Channel differences are whole numbers: within the fuzz is at most its whole part.
    const std::int64_t equal_up_to = static_cast<std::int64_t>(std::min(std::floor(fuzz), 0x1p62));
    picture.start(first.width, first.height, viewer->top());
    // Drawn pixels gather in a block that goes to the writer whole.
    constexpr std::size_t block_size = 4096;
    std::vector<pixel> block;
    block.reserve(block_size);
    for (std::size_t i = 0; i < first.pixels.size(); ++i) {
        const pixel& p = first.pixels[i];
        const pixel& q = second.pixels[i];
        const std::int64_t red = abs_difference(p.red, q.red), green = abs_difference(p.green, q.green),
                           blue = abs_difference(p.blue, q.blue);
        const std::int64_t largest = std::max({red, green, blue});
        const bool differs = largest > equal_up_to;
        if (differs) {
            ++counted.differing;
            counted.max_error = std::max(counted.max_error, largest);
            using u128 = unsigned __int128;
            counted.absolute_sum += static_cast<u128>(red + green + blue);
            counted.square_sum += static_cast<u128>(red) * red + static_cast<u128>(green) * green +
                                  static_cast<u128>(blue) * blue;
        }
        if (block.size() == block_size) {
            picture.write(block);
            block.clear();
        }
        block.push_back(viewer->diff(p, differs ? q : p));
    }
    picture.write(block);
    picture.finish();
    return counted;
}

void print_summary(const difference& counted, std::ostream& out) {
    out << "different pixels: " << counted.differing << '/' << counted.pixels << '\n'
        << "maximum absolute error: " << counted.max_error << '\n';
}
