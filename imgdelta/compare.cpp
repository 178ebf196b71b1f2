#include "imgdelta/compare.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>
#include <stdexcept>
#include <vector>

namespace {

int scaled_to_16_bits(int value, int max_value) {
    const std::int64_t magnitude =
        (std::int64_t{std::abs(std::int64_t{value})} * 65535 + max_value / 2) / max_value;
    return static_cast<int>(std::clamp<std::int64_t>(value < 0 ? -magnitude : magnitude, INT_MIN, INT_MAX));
}

pixel scaled_to_16_bits(const pixel& p, int max_value) {
    return pixel(scaled_to_16_bits(p.red, max_value), scaled_to_16_bits(p.green, max_value),
                 scaled_to_16_bits(p.blue, max_value));
}

// Binary samples scale into 16 bits; those above the picture's maximum
// value, which stand as read, would go beyond, and take ints.
template <typename Sample>
pixel_store scaled_samples(const std::vector<Sample>& samples, int max_value) {
    if (std::all_of(samples.begin(), samples.end(), [&](Sample s) { return s <= max_value; })) {
        std::vector<std::uint16_t> scaled(samples.size());
        std::transform(samples.begin(), samples.end(), scaled.begin(),
                       [&](Sample s) { return static_cast<std::uint16_t>(scaled_to_16_bits(s, max_value)); });
        return scaled;
    }
    std::vector<pixel> scaled;
    reserve_room(scaled, samples.size() / 3);
    for (std::size_t i = 0; i < samples.size(); i += 3)
        scaled.push_back(scaled_to_16_bits(pixel(samples[i], samples[i + 1], samples[i + 2]), max_value));
    return scaled;
}

void scale_to_16_bits(ppm& picture) {
    if (picture.max_value == 65535) return;
    if (auto* pixels = std::get_if<std::vector<pixel>>(&picture.store)) {
        for (pixel& p : *pixels) p = scaled_to_16_bits(p, picture.max_value);
    } else if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&picture.store)) {
        picture.store = scaled_samples(*bytes, picture.max_value);
    } else {
        picture.store =
            scaled_samples(std::get<std::vector<std::uint16_t>>(picture.store), picture.max_value);
    }
    picture.max_value = 65535;
}

}  // namespace

void match_scales(ppm& first, ppm& second) {
    if (first.max_value == second.max_value) return;
    scale_to_16_bits(first);
    scale_to_16_bits(second);
}

namespace {

// The comparison of two pictures' pixels as their stores hold them: each
// pair is read in place, and only a pair that differs goes further. Every
// viewer draws two equal pixels black, and most pixels are equal.
template <typename First, typename Second>
void compare_pixels(const diff_viewer& viewer, const First* first, const Second* second, std::size_t count,
                    std::int64_t equal_up_to, difference& counted, picture_writer& picture) {
    // The drawn pixels gather in a block that goes to the writer whole.
    constexpr std::size_t block_size = 4096;
    const pixel black(0, 0, 0);
    std::vector<pixel> drawn(block_size, black);
    for (std::size_t start = 0; start < count; start += block_size) {
        const std::size_t size = std::min(block_size, count - start);
        for (std::size_t i = 0; i < size; ++i) {
            const pixel p = pixel_at(first, start + i), q = pixel_at(second, start + i);
            drawn[i] = black;
            if (p == q) continue;
            const std::int64_t red = abs_difference(p.red, q.red), green = abs_difference(p.green, q.green),
                               blue = abs_difference(p.blue, q.blue);
            const std::int64_t largest = std::max({red, green, blue});
            // Within the fuzz, the pair is drawn as two equal pixels.
            if (largest <= equal_up_to) continue;
            ++counted.differing;
            counted.max_error = std::max(counted.max_error, largest);
            using u128 = unsigned __int128;
            counted.absolute_sum += static_cast<u128>(red + green + blue);
            counted.square_sum += static_cast<u128>(red) * red + static_cast<u128>(green) * green +
                                  static_cast<u128>(blue) * blue;
            drawn[i] = viewer.diff(p, q);
        }
        picture.write(std::span(drawn).first(size));
    }
}

}  // namespace

difference compare(const diff_viewer* viewer, const ppm& first, const ppm& second, double fuzz,
                   picture_writer& picture) {
    // The pixel counts are checked too, so that no index below walks past
    // the second picture's pixels.
    const std::size_t count = first.size();
    if (first.width != second.width || first.height != second.height || count != second.size())
        throw std::runtime_error("different image size");

    difference counted;
    counted.pixels = count;
    counted.sample_max = first.max_value;
    // Channel differences are whole numbers: within the fuzz is at most its whole part.
    const std::int64_t equal_up_to = static_cast<std::int64_t>(std::min(std::floor(fuzz), 0x1p62));
    picture.start(first.width, first.height, viewer->top());
    std::visit(
        [&](const auto& firsts, const auto& seconds) {
            compare_pixels(*viewer, firsts.data(), seconds.data(), count, equal_up_to, counted, picture);
        },
        first.store, second.store);
    picture.finish();
    return counted;
}

void print_summary(const difference& counted, std::ostream& out) {
    out << "different pixels: " << counted.differing << '/' << counted.pixels << '\n'
        << "maximum absolute error: " << counted.max_error << '\n';
}
