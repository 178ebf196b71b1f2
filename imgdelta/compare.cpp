#include "imgdelta/compare.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

void compare(const diff_viewer* viewer, const ppm& first, const ppm& second, std::ostream& picture,
             std::ostream& summary) {
    // The pixel counts are checked too, so that no index below walks past
    // the second picture's pixels.
    if (first.width != second.width || first.height != second.height ||
        first.pixels.size() != second.pixels.size())
        throw std::runtime_error("different image size");

    picture << "P3\n" << first.width << ' ' << first.height << " 255\n";
    std::int64_t differing = 0;
    std::int64_t maximum = 0;
    // Pixel lines gather in a block that goes to the stream whole.
    char block[1 << 16];
    char* end = block;
    for (std::size_t i = 0; i < first.pixels.size(); ++i) {
        const pixel& p = first.pixels[i];
        const pixel& q = second.pixels[i];
        if (p != q) {
            ++differing;
            maximum = std::max(maximum, max_error(p, q));
        }
        if (end > block + sizeof block - (pixel_text_max + 1)) {
            picture.write(block, end - block);
            end = block;
        }
        end = write_pixel_text(end, viewer->diff(p, q));
        *end++ = '\n';
    }
    picture.write(block, end - block);
    // A reader of both streams sees the whole picture before the summary.
    picture.flush();
    summary << "different pixels: " << differing << '/' << first.pixels.size() << '\n'
            << "maximum absolute error: " << maximum << '\n';
}
