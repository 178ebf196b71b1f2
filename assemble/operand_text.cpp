#include "assemble/operand_text.h"

namespace {

constexpr int64_t saturation = int64_t{1} << 62;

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

bool looks_numeric(std::string_view text) {
    return !text.empty() &&
           (digit_value(text.front(), 10) >= 0 || text.front() == '-' || text.front() == '+');
}

std::optional<int64_t> parse_integer(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        int digit = digit_value(c, base);
        if (digit < 0) return std::nullopt;
        value = value >= saturation / base ? saturation : value * base + digit;
    }
    return negative ? -value : value;
}

std::optional<unsigned> parse_register(std::string_view text) {
    if (text.size() < 2 || (text.front() != 'r' && text.front() != 'R')) return std::nullopt;
    unsigned number = 0;
    for (char c : text.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number >= 1000 ? 1000 : number * 10 + static_cast<unsigned>(c - '0');
    }
    return number;
}

std::optional<std::string> parse_string(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    std::string result;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '"') return std::nullopt;
        if (c == '\\') {
            char next = text[++i];
            if (i + 1 >= text.size() || (next != '"' && next != '\\')) return std::nullopt;
            c = next;
        }
        result += c;
    }
    return result;
}
