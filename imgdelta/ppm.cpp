#include "ppm.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A cursor over the picture's text. Items are separated by any whitespace;
// the line structure means nothing except that a header comment ends there.
class ppm_text {
public:
    explicit ppm_text(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    // The next whitespace-delimited word.
    std::string_view word() {
        skip_space();
        const char* start = at_;
        while (at_ != end_ && !is_space(*at_)) ++at_;
        return {start, static_cast<std::size_t>(at_ - start)};
    }

    // The next decimal int among the header's words, where a "#" starts a
    // comment that runs to the end of its line.
    bool header_number(int& value) {
        for (skip_space(); at_ != end_ && *at_ == '#'; skip_space())
            while (at_ != end_ && *at_ != '\n') ++at_;
        return number(value);
    }

    // The next decimal int. Fails at the end, on a word that is not a number
    // and on a number outside the int range.
    bool number(int& value) {
        skip_space();
        if (end_ - at_ >= 2 && at_[0] == '+' && is_digit(at_[1])) ++at_;
        const auto [next, error] = std::from_chars(at_, end_, value);
        at_ = next;
        return error == std::errc();
    }

    // An upper bound on the pixels the rest of the text can hold: each takes
    // at least "0 0 0" and a separator, only the last may go without one.
    std::int64_t most_pixels_left() const { return (end_ - at_ + 1) / 6; }

private:
    void skip_space() {
        while (at_ != end_ && is_space(*at_)) ++at_;
    }

    const char* at_;
    const char* end_;
};

std::runtime_error header_error() { return std::runtime_error("ppm header error"); }

std::string read_file(const char* name) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name, "rb"), &std::fclose);
    if (!file) throw std::runtime_error("file not found");
    std::string text;
    // A regular file's size saves the string from growing by copies; a pipe
    // or a device has none and is read all the same.
    std::error_code size_unknown;
    const std::uintmax_t size = std::filesystem::file_size(name, size_unknown);
    if (!size_unknown) text.reserve(size);
    char chunk[1 << 16];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // A zero byte ends the text. No number or separator holds one, so
        // the picture is whole before it or not at all (unless it stands in
        // a header comment), and a device such as /dev/zero is not read for ever.
        if (const void* zero = std::memchr(chunk, 0, got)) {
            text.append(chunk, static_cast<const char*>(zero) - chunk);
            return text;
        }
        text.append(chunk, got);
    }
    // A name that opens but cannot be read, such as a directory's, has no
    // picture to offer either.
    if (std::ferror(file.get())) throw std::runtime_error("file not found");
    return text;
}

}  // namespace

ppm parse_ppm(std::string_view source) {
    ppm_text text(source);
    if (text.word() != "P3") throw header_error();
    int width, height, max_value;  // the maximum value is read and not used
    if (!text.header_number(width) || !text.header_number(height) || !text.header_number(max_value))
        throw header_error();
    if (width <= 0 || height <= 0) throw header_error();

    // The announced size is only a claim: memory is taken for what the text
    // can hold, so a short file announcing billions of pixels ends at once.
    const std::int64_t count = std::int64_t{width} * height;
    std::vector<pixel> pixels;
    pixels.reserve(std::min(count, text.most_pixels_left()));
    while (static_cast<std::int64_t>(pixels.size()) < count) {
        int red, green, blue;
        if (!text.number(red) || !text.number(green) || !text.number(blue)) break;
        pixels.emplace_back(red, green, blue);
    }
    if (static_cast<std::int64_t>(pixels.size()) < count) throw std::runtime_error("missing pixels");
    return ppm(width, height, std::move(pixels));
}

ppm read_ppm(const char* name) { return parse_ppm(read_file(name)); }
