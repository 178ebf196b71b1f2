#include "imgdelta/text_tokens.h"

#include <cstdint>

namespace {

// A blank, or one of '\t', '\n', '\v', '\f' and '\r', which stand in a row.
constexpr bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

void text_tokens::skip_space() {
    in_.take_while([](char c) { return is_space(c); });
}

bool text_tokens::word_is(std::string_view word) {
    skip_space();
    for (const char expected : word) {
        if (peek() != static_cast<unsigned char>(expected)) return false;
        in_.skip();
    }
    const int next = peek();
    return next < 0 || is_space(next);
}

bool text_tokens::number(int& value) {
    skip_space();
    // A sign stands only before a digit: "-", "+-5" and "- 6" are no numbers.
    int first = peek();
    const bool negative = first == '-';
    if (negative || first == '+') {
        in_.skip();
        first = peek();
    }
    if (!is_digit(first)) return false;
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    std::uint64_t magnitude = 0;
    in_.take_while([&](char c) {
        if (!is_digit(c)) return false;
        magnitude = 10 * magnitude + static_cast<unsigned>(c - '0');
        // Beyond int: no number, and its further digits stay unread.
        return magnitude <= limit;
    });
    if (magnitude > limit) return false;
    const auto signed_magnitude = static_cast<std::int64_t>(magnitude);
    value = static_cast<int>(negative ? -signed_magnitude : signed_magnitude);
    return true;
}

bool text_tokens::header_number(int& value) {
    for (skip_space(); peek() == '#'; skip_space())
        in_.take_while([](char c) { return c != '\n' && c != '\0'; });
    return number(value);
}
