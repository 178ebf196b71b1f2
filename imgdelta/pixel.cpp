#include "imgdelta/pixel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <ostream>

std::int64_t max_error(const pixel& p, const pixel& q) {
    return std::max(
        {abs_difference(p.red, q.red), abs_difference(p.green, q.green), abs_difference(p.blue, q.blue)});
}

namespace {

// The texts of the numbers below 1000, which most values are, each in four
// bytes (the last ones unused), and their lengths.
struct number_text {
    char digits[4];
    std::uint8_t length;
};

constexpr auto small_numbers = [] {
    std::array<number_text, 1000> table{};
    for (int n = 0; n < 1000; ++n) {
        number_text& text = table[static_cast<std::size_t>(n)];
        text.length = n < 10 ? 1 : n < 100 ? 2 : 3;
        for (int i = text.length - 1, rest = n; i >= 0; --i, rest /= 10)
            text.digits[i] = static_cast<char>('0' + rest % 10);
    }
    return table;
}();

// Writes the value at `out`, which has room for 11 bytes, and returns the
// end of its text; a small one takes four bytes of that room, whatever its
// length.
char* write_value(char* out, int value) {
    if (static_cast<unsigned>(value) < small_numbers.size()) {
        const number_text& text = small_numbers[static_cast<unsigned>(value)];
        std::memcpy(out, text.digits, sizeof text.digits);
        return out + text.length;
    }
    return std::to_chars(out, out + 11, value).ptr;
}

}  // namespace

char* write_pixel_text(char* out, const pixel& p) {
    out = write_value(out, p.red);
    *out++ = ' ';
    out = write_value(out, p.green);
    *out++ = ' ';
    return write_value(out, p.blue);
}

std::ostream& operator<<(std::ostream& out, const pixel& p) {
    char text[pixel_text_max];
    return out.write(text, write_pixel_text(text, p) - text);
}
