#include "scenepack/number_words.h"

#include <bit>
#include <charconv>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Takes a leading '+' or '-' off the word; true if it was '-'.
bool take_sign(std::string_view& word) {
    if (word.empty() || (word.front() != '+' && word.front() != '-')) return false;
    bool negative = word.front() == '-';
    word.remove_prefix(1);
    return negative;
}

}  // namespace

item_value integer_item(std::string_view word) {
    bool negative = take_sign(word);
    if (word.empty()) return {word_fault::not_a_number, 0};
    // The magnitude stops growing once it is past every 32-bit value, so a
    // long run of digits cannot overflow it; the rest is still checked to be
    // digits.
    constexpr int64_t beyond_any = int64_t{1} << 32;
    int64_t magnitude = 0;
    for (char c : word) {
        if (!is_digit(c)) return {word_fault::not_a_number, 0};
        if (magnitude < beyond_any) magnitude = magnitude * 10 + (c - '0');
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return {word_fault::out_of_range, 0};
    return {word_fault::none, static_cast<uint32_t>(value)};
}

item_value float_item(std::string_view word) {
    bool negative = take_sign(word);
    auto format = std::chars_format::general;
    if (word.size() >= 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        format = std::chars_format::hex;
    }
    // The body must start like a number: this keeps out a second sign (which
    // from_chars would take), "inf" and "nan".
    if (word.empty()) return {word_fault::not_a_number, 0};
    char first = word.front();
    bool digit_first = format == std::chars_format::hex ? is_hex_digit(first) : is_digit(first);
    if (!digit_first && first != '.') return {word_fault::not_a_number, 0};

    float value;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, format);
    if (error == std::errc::invalid_argument || end != word.data() + word.size())
        return {word_fault::not_a_number, 0};
    if (error == std::errc::result_out_of_range) return {word_fault::out_of_range, 0};
    return {word_fault::none, std::bit_cast<uint32_t>(negative ? -value : value)};
}
