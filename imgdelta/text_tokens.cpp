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

void text_tokens::skip_comment() {
    in_.take_while([](char c) { return c != '\n' && c != '\r' && c != '\0'; });
}

char text_tokens::magic() {
    skip_space();
    if (peek() != 'P') return 0;
    in_.skip();
    const int digit = peek();
    if (digit < '1' || digit > '7') return 0;
    in_.skip();
    const int next = peek();
    return next < 0 || is_space(next) || next == '#' ? static_cast<char>(digit) : 0;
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
    for (skip_space(); peek() == '#'; skip_space()) skip_comment();
    return number(value);
}

bool text_tokens::header_end() {
    if (peek() == '#') skip_comment();
    if (!is_space(peek())) return false;
    in_.skip();
    return true;
}

bool text_tokens::bit(int& value) {
    skip_space();
    const int c = peek();
    if (c != '0' && c != '1') return false;
    in_.skip();
    value = c - '0';
    return true;
}

bool text_tokens::line(std::string& text, std::size_t longest) {
    text.clear();
    for (int c; (c = peek()) != '\n'; in_.skip()) {
        if (c < 0 || text.size() == longest) return false;
        text += static_cast<char>(c);
    }
    in_.skip();
    return true;
}
