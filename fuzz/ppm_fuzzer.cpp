// The picture readers on arbitrary bytes, and the comparison with every
// viewer, every output format and every metric on what they read. The input
// holds one or two pictures: a second magic word ("P1" to "P7" or PNG's
// signature) after the start begins the second one; without it the picture
// is compared with itself. The last byte, when there are two, is the fuzz.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "imgdelta/compare.h"
#include "imgdelta/metrics.h"
#include "imgdelta/ppm.h"
#include "imgdelta/viewers.h"

namespace {

std::optional<ppm> parsed(std::string_view bytes) {
    try {
        ppm picture = parse_ppm(bytes);
        // A picture that reads has exactly the pixels its header announces.
        if (picture.width <= 0 || picture.height <= 0 || picture.max_value < 1 || picture.max_value > 65535 ||
            picture.size() !=
                static_cast<std::uint64_t>(picture.width) * static_cast<std::uint64_t>(picture.height))
            std::abort();
        return picture;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

std::size_t second_start(std::string_view bytes) {
    std::size_t start = std::string_view::npos;
    for (const std::string_view magic : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "\x89PNG"})
        start = std::min(start, bytes.find(magic, 1));
    return start;
}

// The picture in a format, or nothing for a size mismatch (which writes nothing).
std::optional<std::string> written(const diff_viewer& viewer, const ppm& first, const ppm& second,
                                   double fuzz, picture_format format, difference& counted) {
    std::ostringstream bytes;
    stream_sink sink(bytes);
    const auto writer = make_picture_writer(format, sink);
    try {
        counted = compare(&viewer, first, second, fuzz, *writer);
    } catch (const std::runtime_error&) {
        if (!bytes.str().empty()) std::abort();
        return std::nullopt;
    }
    return bytes.str();
}

void compare_every_way(ppm first, ppm second, double fuzz) {
    match_scales(first, second);
    if (first.max_value != second.max_value) std::abort();
    const int top = picture_top(first.max_value);
    for (const viewer_kind kind :
         {viewer_kind::normal, viewer_kind::enhance, viewer_kind::classify, viewer_kind::verify}) {
        const std::unique_ptr<diff_viewer> viewer = make_viewer(kind, top);
        difference counted;
        const std::optional<std::string> plain =
            written(*viewer, first, second, fuzz, picture_format::plain_ppm, counted);
        if (!plain) continue;
        // "P3", the size line and one line per pixel.
        if (static_cast<std::size_t>(std::count(plain->begin(), plain->end(), '\n')) != first.size() + 2)
            std::abort();
        if (counted.differing > counted.pixels) std::abort();
        for (const metric which :
             {metric::ae, metric::pae, metric::mae, metric::mse, metric::rmse, metric::psnr})
            metric_line(which, counted);
        // The binary and PNG pictures read back as the plain one, clamped to their range.
        const std::optional<std::string> binary =
            written(*viewer, first, second, fuzz, picture_format::binary_ppm, counted);
        const std::optional<std::string> png =
            written(*viewer, first, second, fuzz, picture_format::png, counted);
        const std::vector<pixel> binary_read = parse_ppm(*binary).pixels(),
                                 png_read = parse_ppm(*png).pixels(), plain_read = parse_ppm(*plain).pixels();
        for (std::size_t i = 0; i < plain_read.size(); ++i) {
            const pixel& p = plain_read[i];
            const pixel clamped(std::clamp(p.red, 0, top), std::clamp(p.green, 0, top),
                                std::clamp(p.blue, 0, top));
            if (binary_read[i] != clamped || png_read[i] != clamped) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t start = second_start(bytes);
    const std::string_view first_bytes = bytes.substr(0, start);
    const std::string_view second_bytes = start == std::string_view::npos ? bytes : bytes.substr(start);
    const double fuzz = start == std::string_view::npos ? 0 : static_cast<unsigned char>(bytes.back()) % 8;
    const std::optional<ppm> first = parsed(first_bytes);
    const std::optional<ppm> second = parsed(second_bytes);
    if (first && second) compare_every_way(*first, *second, fuzz);
    return 0;
}
