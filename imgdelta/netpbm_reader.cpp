#include "imgdelta/netpbm_reader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "imgdelta/binary_samples.h"
#include "imgdelta/text_tokens.h"

namespace {

std::runtime_error header_error() { return std::runtime_error("ppm header error"); }
std::runtime_error missing_pixels() { return std::runtime_error("missing pixels"); }

// The pixels that a header announces, and room for them as they arrive. The
// count is only a claim: what is left of a file bounds the pixels that can
// still come, so a short file announcing billions of pixels is missing
// pixels, and too large only a picture whose pixels can really arrive. A file
// gets that room at once; a stream twice the room so far, as it fills, so
// that storage stays within twice the pixels read.
template <typename Element>
class pixel_room {
public:
    // Elements a pixel: a pixel of ints, or three samples.
    static constexpr std::uint64_t per_pixel = std::is_same_v<Element, pixel> ? 1 : 3;

    // `can_arrive`: the most pixels that what is left of a file can hold,
    // unknown for a stream.
    pixel_room(std::uint64_t count, std::optional<std::uint64_t> can_arrive) : count_(count) {
        const std::uint64_t most = std::min(count, can_arrive.value_or(count));
        check_room_in_memory(most, per_pixel * sizeof(Element));
        if (can_arrive) reserve_room(elements_, per_pixel * most);
    }

    std::uint64_t held() const { return elements_.size() / per_pixel; }
    std::uint64_t missing() const { return count_ - held(); }

    // Room for `more` pixels, which the header announces.
    void make_room(std::uint64_t more) {
        constexpr std::uint64_t first_room = 1 << 16;
        if (elements_.capacity() < per_pixel * (held() + more))
            reserve_room(elements_,
                         per_pixel * std::min(count_, std::max({first_room, 2 * held(), held() + more})));
    }

    std::vector<Element>& elements() { return elements_; }

private:
    std::uint64_t count_;
    std::vector<Element> elements_;
};

// The pixels that the bytes left of a file can hold at `bytes_per_pixel`
// at least.
std::optional<std::uint64_t> can_arrive(const byte_stream& in, std::uint64_t bytes_per_pixel) {
    const std::optional<std::uint64_t> bytes_left = in.most_bytes_left();
    if (!bytes_left) return std::nullopt;
    return *bytes_left / bytes_per_pixel;
}

// Plain pixels, one at a time: `next` appends one to the elements or fails.
// Each pixel takes at least `least_bytes` with its separator (only the last
// may go without one).
template <typename Element, typename Next>
std::vector<Element> read_plain_pixels(byte_stream& in, std::uint64_t count, std::uint64_t least_bytes,
                                       Next next) {
    const std::optional<std::uint64_t> bytes_left = in.most_bytes_left();
    pixel_room<Element> room(count,
                             bytes_left ? std::optional((*bytes_left + 1) / least_bytes) : std::nullopt);
    std::vector<Element>& elements = room.elements();
    while (room.missing() > 0) {
        room.make_room(1);
        if (!next(elements)) throw missing_pixels();
    }
    return std::move(elements);
}

// Binary pixels of `depth` samples each, a block at a time. RGB of 8 bits
// goes straight into the samples: it is stored as the file holds it.
template <typename Sample>
std::vector<Sample> read_binary_pixels(byte_stream& in, std::uint64_t count, int depth, int max_value) {
    const std::size_t pixel_bytes = static_cast<std::size_t>(depth) * sizeof(Sample);
    const bool as_stored = sizeof(Sample) == 1 && depth == 3;
    pixel_room<Sample> room(count, can_arrive(in, pixel_bytes));
    std::vector<Sample>& samples = room.elements();
    // Samples stored as they are read come in large blocks, which go past
    // the stream's chunk.
    constexpr std::size_t block_pixels = 4096, stored_block_pixels = 1 << 20;
    unsigned char block[block_pixels * 4 * 2];
    while (room.missing() > 0) {
        const std::size_t n =
            std::min<std::uint64_t>(as_stored ? stored_block_pixels : block_pixels, room.missing());
        room.make_room(n);
        const std::size_t start = samples.size();
        samples.resize(start + 3 * n);
        unsigned char* const bytes = as_stored ? reinterpret_cast<unsigned char*>(&samples[start]) : block;
        if (in.read(reinterpret_cast<char*>(bytes), n * pixel_bytes) < n * pixel_bytes)
            throw missing_pixels();
        if (!as_stored) store_pixels(block, n, depth, static_cast<std::uint32_t>(max_value), &samples[start]);
    }
    return std::move(samples);
}

ppm binary_picture(byte_stream& in, int width, int height, int depth, int max_value) {
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (max_value > 255)
        return ppm(width, height, read_binary_pixels<std::uint16_t>(in, count, depth, max_value), max_value);
    return ppm(width, height, read_binary_pixels<std::uint8_t>(in, count, depth, max_value), max_value);
}

// A binary bitmap: rows of eight pixels a byte, the first in the most
// significant bit, each row filled up to a whole byte; 1 is black. A row is
// read a block at a time, however wide its header says it is.
ppm binary_bitmap(byte_stream& in, int width, int height) {
    const std::uint64_t row_bytes = (static_cast<std::uint64_t>(width) + 7) / 8;
    const std::optional<std::uint64_t> rows_left = can_arrive(in, row_bytes);
    pixel_room<std::uint8_t> room(
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height),
        rows_left ? std::optional(*rows_left * static_cast<std::uint64_t>(width)) : std::nullopt);
    std::vector<std::uint8_t>& samples = room.elements();
    unsigned char block[4096];
    for (int y = 0; y < height; ++y) {
        int x = 0;
        for (std::uint64_t done = 0; done < row_bytes;) {
            const std::size_t n = std::min<std::uint64_t>(sizeof block, row_bytes - done);
            if (in.read(reinterpret_cast<char*>(block), n) < n) throw missing_pixels();
            done += n;
            room.make_room(std::min<std::uint64_t>(8 * n, static_cast<std::uint64_t>(width - x)));
            for (std::size_t i = 0; i < n; ++i)
                for (int bit = 7; bit >= 0 && x < width; --bit, ++x)
                    samples.insert(samples.end(), 3, static_cast<std::uint8_t>((block[i] >> bit & 1) ^ 1));
        }
    }
    return ppm(width, height, std::move(samples), 1);
}

// A PAM header after its magic word: lines of a keyword and its value up to
// "ENDHDR", blank lines and comment lines among them.
struct pam_header {
    int width = 0, height = 0, depth = 0, max_value = 0;
};

// A whole decimal number from 1 to `most`.
bool pam_number(std::string_view text, int most, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= most;
}

pam_header read_pam_header(text_tokens& text) {
    constexpr std::size_t longest_line = 255;
    std::string line;
    // The magic word ends its line.
    if (!text.line(line, longest_line) || line.find_first_not_of(" \t\r") != std::string::npos)
        throw header_error();
    pam_header header;
    for (;;) {
        if (!text.line(line, longest_line)) throw header_error();
        const std::string_view words(line);
        const std::size_t start = words.find_first_not_of(" \t\r");
        if (start == std::string_view::npos || words[start] == '#') continue;
        const std::size_t keyword_end = std::min(words.find_first_of(" \t\r", start), words.size());
        const std::string_view keyword = words.substr(start, keyword_end - start);
        const std::size_t value_start = std::min(words.find_first_not_of(" \t\r", keyword_end), words.size());
        const std::string_view value =
            words.substr(value_start, words.find_last_not_of(" \t\r") + 1 - value_start);
        if (keyword == "ENDHDR") break;
        bool valid = true;
        if (keyword == "WIDTH")
            valid = pam_number(value, INT_MAX, header.width);
        else if (keyword == "HEIGHT")
            valid = pam_number(value, INT_MAX, header.height);
        else if (keyword == "DEPTH")
            valid = pam_number(value, 4, header.depth);
        else if (keyword == "MAXVAL")
            valid = pam_number(value, 65535, header.max_value);
        else if (keyword != "TUPLTYPE")
            valid = false;
        if (!valid) throw header_error();
    }
    if (!header.width || !header.height || !header.depth || !header.max_value) throw header_error();
    return header;
}

}  // namespace

ppm read_netpbm(byte_stream& in) {
    text_tokens text(in);
    const char form = text.magic();
    if (!form) throw header_error();
    if (form == '7') {
        const pam_header header = read_pam_header(text);
        return binary_picture(in, header.width, header.height, header.depth, header.max_value);
    }
    const bool bitmap = form == '1' || form == '4';
    int width, height, max_value = 1;
    if (!text.header_number(width) || !text.header_number(height) ||
        (!bitmap && !text.header_number(max_value)))
        throw header_error();
    if (width <= 0 || height <= 0) throw header_error();
    const bool valid_max = max_value >= 1 && max_value <= 65535;
    // The byte after the last header number ends the header; plain pixels
    // need no more than the number's end, so there it may be missing.
    const bool header_ended = text.header_end();
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    switch (form) {
        case '1': {
            auto next = [&](std::vector<std::uint8_t>& samples) {
                int black;
                if (!text.bit(black)) return false;
                samples.insert(samples.end(), 3, static_cast<std::uint8_t>(black ^ 1));
                return true;
            };
            return ppm(width, height, read_plain_pixels<std::uint8_t>(in, count, 1, next), 1);
        }
        case '2': {
            if (!valid_max) throw header_error();
            auto next = [&](std::vector<pixel>& pixels) {
                int grey;
                if (!text.number(grey)) return false;
                pixels.emplace_back(grey, grey, grey);
                return true;
            };
            return ppm(width, height, read_plain_pixels<pixel>(in, count, 2, next), max_value);
        }
        case '3': {
            auto next = [&](std::vector<pixel>& pixels) {
                int red, green, blue;
                if (!text.number(red) || !text.number(green) || !text.number(blue)) return false;
                pixels.emplace_back(red, green, blue);
                return true;
            };
            // Plain values are taken as they stand, and a maximum value
            // outside the netpbm range counts as 8 bits, which the picture
            // always was.
            return ppm(width, height, read_plain_pixels<pixel>(in, count, 6, next),
                       valid_max ? max_value : 255);
        }
    }
    if (!header_ended) throw header_error();
    if (form == '4') return binary_bitmap(in, width, height);
    if (!valid_max) throw header_error();
    return binary_picture(in, width, height, form == '5' ? 1 : 3, max_value);
}
