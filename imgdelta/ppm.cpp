#include "imgdelta/ppm.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>

#include "imgdelta/byte_stream.h"
#include "imgdelta/text_tokens.h"

namespace {

std::runtime_error header_error() { return std::runtime_error("ppm header error"); }
std::runtime_error too_large() { return std::runtime_error("picture too large"); }

// The most pixels that one picture may hold: their storage must fit in the
// memory that the process may use, the machine's or less under a limit.
std::uint64_t most_pixels_in_memory() {
    std::uint64_t bytes = UINT64_MAX;
    const long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && page_size > 0)
        bytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
    rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = std::min<std::uint64_t>(bytes, limit.rlim_cur);
    return bytes / sizeof(pixel);
}

// Room for more pixels as they arrive: twice the room so far, never more
// than the count announced, so that storage stays within twice the pixels read.
void make_room(std::vector<pixel>& pixels, std::uint64_t count, std::uint64_t most_in_memory) {
    constexpr std::uint64_t first_room = 1 << 16;
    const std::uint64_t room = std::min(count, std::max<std::uint64_t>(first_room, 2 * pixels.capacity()));
    if (room > most_in_memory) throw too_large();
    try {
        pixels.reserve(room);
    } catch (const std::bad_alloc&) {
        throw too_large();
    }
}

ppm read_picture(byte_stream& in) {
    text_tokens text(in);
    if (!text.word_is("P3")) throw header_error();
    int width, height, max_value;  // the maximum value is read and not used
    if (!text.header_number(width) || !text.header_number(height) || !text.header_number(max_value))
        throw header_error();
    if (width <= 0 || height <= 0) throw header_error();

    // The announced size is only a claim. What is left of a file bounds the
    // pixels that can still come, each at least "0 0 0" and a separator (only
    // the last may go without one): a short file announcing billions of
    // pixels is missing pixels, and too large only a picture whose pixels can
    // really arrive.
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::optional<std::uint64_t> bytes_left = in.most_bytes_left();
    const std::uint64_t can_arrive = bytes_left ? std::min(count, (*bytes_left + 1) / 6) : count;
    const std::uint64_t most_in_memory = most_pixels_in_memory();
    if (can_arrive > most_in_memory) throw too_large();

    std::vector<pixel> pixels;
    while (pixels.size() < count) {
        int red, green, blue;
        if (!text.number(red) || !text.number(green) || !text.number(blue))
            throw std::runtime_error("missing pixels");
        if (pixels.size() == pixels.capacity()) make_room(pixels, count, most_in_memory);
        pixels.emplace_back(red, green, blue);
    }
    return ppm(width, height, std::move(pixels));
}

}  // namespace

ppm parse_ppm(std::string_view text) {
    byte_stream in(text);
    return read_picture(in);
}

ppm read_ppm(const char* name) {
    byte_stream in(name);
    return read_picture(in);
}
