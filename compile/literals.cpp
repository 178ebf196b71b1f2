// Integer constants and escapes.
#include "compile/literals.h"

#include <cctype>

integer_literal integer_literal_value(const std::string& spelling) {
    integer_literal r;
    size_t i = 0;
    int base = 10;
    if (spelling.size() > 1 && spelling[0] == '0' && (spelling[1] == 'x' || spelling[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (spelling.size() > 1 && spelling[0] == '0' && (spelling[1] == 'b' || spelling[1] == 'B')) {
        base = 2;
        i = 2;
    } else if (spelling[0] == '0') {
        base = 8;
    }
    r.decimal = base == 10;
    size_t digits = 0;
    bool overflow = false;
    for (; i < spelling.size(); ++i, ++digits) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(spelling[i])));
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
        if (d >= base) break;
        if (r.value > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) overflow = true;
        r.value = r.value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (digits == 0 && base != 8) {
        r.error = "integer constant '" + spelling + "' has no digits";
        return r;
    }
    for (; i < spelling.size(); ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(spelling[i])));
        if (c == 'u' && !r.is_unsigned) {
            r.is_unsigned = true;
        } else if (c == 'l' && !r.is_long) {
            r.is_long = true;
            if (i + 1 < spelling.size() && std::tolower(static_cast<unsigned char>(spelling[i + 1])) == 'l') {
                r.error = "'long long' constants are not supported: every integer is 32 bits here";
                return r;
            }
        } else {
            r.error = "invalid integer constant '" + spelling + "'";
            return r;
        }
    }
    if (overflow) r.error = "integer constant '" + spelling + "' is too large";
    return r;
}

bool is_floating_literal(const std::string& spelling) {
    if (spelling.size() > 1 && spelling[0] == '0' && (spelling[1] == 'x' || spelling[1] == 'X'))
        return spelling.find('.') != std::string::npos || spelling.find_first_of("pP") != std::string::npos;
    return spelling.find_first_of(".eE") != std::string::npos;
}

character_values quoted_values(const std::string& spelling) {
    character_values r;
    // Between the quotes.
    const size_t last = spelling.size() - 1;
    for (size_t i = 1; i < last; ++i) {
        unsigned char c = static_cast<unsigned char>(spelling[i]);
        if (c != '\\') {
            r.values.push_back(c);
            continue;
        }
        size_t start = i++;
        if (i >= last) {
            r.error = "incomplete escape sequence";
            r.error_offset = start;
            return r;
        }
        char e = spelling[i];
        switch (e) {
            case 'n': r.values.push_back('\n'); break;
            case 't': r.values.push_back('\t'); break;
            case 'r': r.values.push_back('\r'); break;
            case 'a': r.values.push_back('\a'); break;
            case 'b': r.values.push_back('\b'); break;
            case 'f': r.values.push_back('\f'); break;
            case 'v': r.values.push_back('\v'); break;
            case 'e': r.values.push_back(27); break;
            case '\\':
            case '\'':
            case '"':
            case '?': r.values.push_back(static_cast<unsigned char>(e)); break;
            case 'x': {
                uint64_t v = 0;
                size_t digits = 0;
                while (i + 1 < last && std::isxdigit(static_cast<unsigned char>(spelling[i + 1]))) {
                    char d = static_cast<char>(std::tolower(static_cast<unsigned char>(spelling[++i])));
                    v = v * 16 + static_cast<uint64_t>(d <= '9' ? d - '0' : d - 'a' + 10);
                    if (v > 0xFFFFFFFFu) {
                        r.error = "hexadecimal escape sequence out of range (32 bits)";
                        r.error_offset = start;
                        return r;
                    }
                    ++digits;
                }
                if (digits == 0) {
                    r.error = "\\x used with no following hexadecimal digits";
                    r.error_offset = start;
                    return r;
                }
                r.values.push_back(static_cast<uint32_t>(v));
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    uint32_t v = static_cast<uint32_t>(e - '0');
                    for (int n = 1; n < 3 && i + 1 < last && spelling[i + 1] >= '0' && spelling[i + 1] <= '7';
                         ++n)
                        v = v * 8 + static_cast<uint32_t>(spelling[++i] - '0');
                    r.values.push_back(v);
                } else {
                    r.error = std::string("unknown escape sequence '\\") + e + "'";
                    r.error_offset = start;
                    return r;
                }
        }
    }
    return r;
}
