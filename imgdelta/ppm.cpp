#include "imgdelta/ppm.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>

#include "imgdelta/byte_stream.h"
#include "imgdelta/png_file.h"
#include "imgdelta/text_tokens.h"

namespace {

std::runtime_error header_error() { return std::runtime_error("ppm header error"); }
std::runtime_error too_large() { return std::runtime_error("picture too large"); }
std::runtime_error missing_pixels() { return std::runtime_error("missing pixels"); }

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

// The pixels that a header announces, and room for them as they arrive. The
// count is only a claim: what is left of a file bounds the pixels that can
// still come, so a short file announcing billions of pixels is missing
// pixels, and too large only a picture whose pixels can really arrive. A file
// gets that room at once; a stream twice the room so far, as it fills, so
// that storage stays within twice the pixels read.
class pixel_room {
public:
    pixel_room(std::uint64_t count, std::optional<std::uint64_t> bytes_left,
               std::uint64_t least_bytes_per_pixel)
        : count_(count) {
        const std::uint64_t can_arrive =
            bytes_left ? std::min(count, *bytes_left / least_bytes_per_pixel) : count;
        if (can_arrive > most_pixels_in_memory()) throw too_large();
        if (bytes_left) reserve_pixels(pixels_, can_arrive);
    }

    std::uint64_t missing() const { return count_ - pixels_.size(); }

    // Room for `more` pixels, which the header announces.
    void make_room(std::uint64_t more) {
        constexpr std::uint64_t first_room = 1 << 16;
        while (pixels_.capacity() < pixels_.size() + more)
            reserve_pixels(pixels_,
                           std::min(count_, std::max<std::uint64_t>(first_room, 2 * pixels_.capacity())));
    }

    std::vector<pixel>& pixels() { return pixels_; }

private:
    std::uint64_t count_;
    std::vector<pixel> pixels_;
};

// Plain pixels: decimal numbers in triples, each pixel at least "0 0 0" and
// a separator (only the last may go without one).
std::vector<pixel> read_plain_pixels(text_tokens& text, byte_stream& in, std::uint64_t count) {
    const std::optional<std::uint64_t> bytes_left = in.most_bytes_left();
    pixel_room room(count, bytes_left ? std::optional(*bytes_left + 1) : std::nullopt, 6);
    std::vector<pixel>& pixels = room.pixels();
    while (room.missing() > 0) {
        int red, green, blue;
        if (!text.number(red) || !text.number(green) || !text.number(blue)) throw missing_pixels();
        if (pixels.size() == pixels.capacity()) room.make_room(1);
        pixels.emplace_back(red, green, blue);
    }
    return std::move(pixels);
}

// Binary pixels: three samples each, of one byte, or of two (most
// significant first) when the maximum value needs them.
std::vector<pixel> read_binary_pixels(byte_stream& in, std::uint64_t count, int max_value) {
    const std::size_t sample_bytes = max_value > 255 ? 2 : 1, pixel_bytes = 3 * sample_bytes;
    pixel_room room(count, in.most_bytes_left(), pixel_bytes);
    std::vector<pixel>& pixels = room.pixels();
    constexpr std::size_t block_pixels = 4096;
    unsigned char block[block_pixels * 6];
    while (room.missing() > 0) {
        const std::size_t n = std::min<std::uint64_t>(block_pixels, room.missing());
        if (in.read(reinterpret_cast<char*>(block), n * pixel_bytes) < n * pixel_bytes)
            throw missing_pixels();
        room.make_room(n);
        if (sample_bytes == 1) {
            for (const unsigned char* at = block; at != block + 3 * n; at += 3)
                pixels.emplace_back(at[0], at[1], at[2]);
        } else {
            for (const unsigned char* at = block; at != block + 6 * n; at += 6)
                pixels.emplace_back(at[0] << 8 | at[1], at[2] << 8 | at[3], at[4] << 8 | at[5]);
        }
    }
    return std::move(pixels);
}

ppm read_netpbm(byte_stream& in) {
    text_tokens text(in);
    const char form = text.magic();
    if (!form) throw header_error();
    int width, height, max_value;
    if (!text.header_number(width) || !text.header_number(height) || !text.header_number(max_value))
        throw header_error();
    if (width <= 0 || height <= 0) throw header_error();
    const bool valid_max = max_value >= 1 && max_value <= 65535;
    // The byte after the maximum value ends the header; plain pixels need no
    // more than the number's end, so there it may be missing.
    const bool header_ended = text.header_end();
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (form == '3') {
        // Plain values are taken as they stand, and a maximum value outside
        // the netpbm range counts as 8 bits, which the picture always was.
        return ppm(width, height, read_plain_pixels(text, in, count), valid_max ? max_value : 255);
    }
    if (!valid_max || !header_ended) throw header_error();
    return ppm(width, height, read_binary_pixels(in, count, max_value), max_value);
}

ppm read_picture(byte_stream& in) { return in.peek() == png_first_byte ? read_png(in) : read_netpbm(in); }

}  // namespace

void reserve_pixels(std::vector<pixel>& pixels, std::uint64_t count) {
    if (count > most_pixels_in_memory()) throw too_large();
    try {
        pixels.reserve(count);
    } catch (const std::bad_alloc&) {
        throw too_large();
    } catch (const std::length_error&) {
        throw too_large();
    }
}

ppm parse_ppm(std::string_view bytes) {
    byte_stream in(bytes);
    return read_picture(in);
}

ppm read_ppm(const char* name) {
    byte_stream in(name);
    return read_picture(in);
}
