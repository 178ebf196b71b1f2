#include "assemble/operand_text.h"

#include <cstdio>

#include "isa/abi.h"

namespace {

int digit_value(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

}  // namespace

std::optional<unsigned> parse_register(std::string_view text) {
    if (auto named = abi_register(text)) return named;
    if (text.size() < 2 || (text.front() != 'r' && text.front() != 'R')) return std::nullopt;
    unsigned number = 0;
    for (char c : text.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number >= 1000 ? 1000 : number * 10 + static_cast<unsigned>(c - '0');
    }
    return number;
}

std::optional<int64_t> parse_number(std::string_view text, bool* too_large) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' &&
        (text[1] == 'x' || text[1] == 'X' || text[1] == 'b' || text[1] == 'B')) {
        base = text[1] == 'x' || text[1] == 'X' ? 16 : 2;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    bool overflow = false;
    for (char c : text) {
        int digit = digit_value(c, base);
        if (digit < 0) return std::nullopt;
        overflow = overflow || value > (INT64_MAX - digit) / base;
        if (!overflow) value = value * base + digit;
    }
    if (too_large) *too_large = overflow;
    if (overflow) return std::nullopt;
    return value;
}

std::optional<unsigned char> parse_escape(std::string_view text, size_t& at) {
    if (at >= text.size()) return std::nullopt;
    const char c = text[at++];
    switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case 'a': return '\a';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'v': return '\v';
        case 'e': return 27;
        case '\\':
        case '\'':
        case '"':
        case '?': return static_cast<unsigned char>(c);
        case 'x': {
            int value = 0, digits = 0;
            for (int d; digits < 2 && at < text.size() && (d = digit_value(text[at], 16)) >= 0;
                 ++digits, ++at)
                value = value * 16 + d;
            if (digits == 0) return std::nullopt;
            return static_cast<unsigned char>(value);
        }
        default: {
            int value = digit_value(c, 8);
            if (value < 0) return std::nullopt;
            for (int d, digits = 1; digits < 3 && at < text.size() && (d = digit_value(text[at], 8)) >= 0;
                 ++digits, ++at)
                value = value * 8 + d;
            if (value > 255) return std::nullopt;
            return static_cast<unsigned char>(value);
        }
    }
}

size_t character_literal_length(std::string_view text) {
    if (text.size() < 3 || text[0] != '\'') return 0;
    size_t at = 1;
    if (text[at] == '\\') {
        ++at;
        if (!parse_escape(text, at)) return 0;
    } else if (text[at] == '\'') {
        return 0;
    } else {
        ++at;
    }
    return at < text.size() && text[at] == '\'' ? at + 1 : 0;
}

std::optional<unsigned char> parse_character(std::string_view text) {
    if (text.empty() || character_literal_length(text) != text.size()) return std::nullopt;
    if (text[1] != '\\') return static_cast<unsigned char>(text[1]);
    size_t at = 2;
    return parse_escape(text, at);
}

std::string escape_problem(std::string_view text, size_t at) {
    if (at >= text.size()) return "escape \\ without a character";
    const char c = text[at];
    if (c == 'x') return "escape \\x without a hex digit";
    if (c >= '0' && c <= '7') {
        size_t end = at;
        while (end < text.size() && end < at + 3 && text[end] >= '0' && text[end] <= '7') ++end;
        return "escape \\" + std::string(text.substr(at, end - at)) + " above \\377";
    }
    if (c < ' ' || c >= 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
        return std::string("unknown escape of the byte ") + code;
    }
    return "unknown escape \\" + std::string(1, c);
}

std::optional<std::string> parse_string(std::string_view text, std::string* problem, size_t* problem_at) {
    auto fail = [&](std::string why, size_t at) -> std::optional<std::string> {
        if (problem) *problem = std::move(why);
        if (problem_at) *problem_at = at;
        return std::nullopt;
    };
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return fail("expected a double-quoted string, got " + std::string(text), 0);
    std::string result;
    for (size_t i = 1; i + 1 < text.size();) {
        char c = text[i++];
        if (c == '"') return fail("expected a double-quoted string, got " + std::string(text), 0);
        if (c == '\\') {
            // The closing quote is no escaped character.
            size_t at = i;
            auto escaped = parse_escape(text.substr(0, text.size() - 1), at);
            if (!escaped) return fail(escape_problem(text.substr(0, text.size() - 1), i), i - 1);
            c = static_cast<char>(*escaped);
            i = at;
        }
        result += c;
    }
    return result;
}
