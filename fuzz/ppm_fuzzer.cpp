// The PPM reader on arbitrary text, and the comparison with every viewer on
// what it reads. The input holds one or two pictures: a second "P3" after the
// start begins the second one; without it the picture is compared with itself.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "imgdelta/compare.h"
#include "imgdelta/ppm.h"
#include "imgdelta/viewers.h"

namespace {

std::optional<ppm> parsed(std::string_view text) {
    try {
        ppm picture = parse_ppm(text);
        // A picture that reads has exactly the pixels its header announces.
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.pixels.size() !=
                static_cast<std::uint64_t>(picture.width) * static_cast<std::uint64_t>(picture.height))
            std::abort();
        return picture;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

void compare_with_every_viewer(const ppm& first, const ppm& second) {
    const std::unique_ptr<diff_viewer> viewers[] = {
        std::make_unique<normal_viewer>(), std::make_unique<enhance_viewer>(),
        std::make_unique<classify_viewer>(), std::make_unique<verify_viewer>()};
    for (const auto& viewer : viewers) {
        std::ostringstream picture, summary;
        try {
            compare(viewer.get(), first, second, picture, summary);
        } catch (const std::runtime_error&) {
            if (!picture.str().empty()) std::abort();  // a size mismatch writes nothing
            continue;
        }
        // "P3", the size line and one line per pixel.
        std::size_t lines = 0;
        for (char c : picture.str()) lines += c == '\n';
        if (lines != first.pixels.size() + 2) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t second_start = text.find("P3", 1);
    const std::string_view first_text = text.substr(0, second_start);
    const std::string_view second_text =
        second_start == std::string_view::npos ? text : text.substr(second_start);
    const std::optional<ppm> first = parsed(first_text);
    const std::optional<ppm> second = parsed(second_text);
    if (first && second) compare_with_every_viewer(*first, *second);
    return 0;
}
