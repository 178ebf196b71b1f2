#include "fpucheck/test_vectors.h"

#include <cstdio>

#include "files/quoted_text.h"
#include "fpucheck/unit_operations.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string vector_line(const test_vector& v) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X %08X %08X %08X\n", v.function_code, v.a, v.b, v.result);
    return text;
}

line_kind read_vector_line(std::string_view line, test_vector& v, std::string& error) {
    if (size_t comment = line.find("//"); comment != std::string_view::npos) line = line.substr(0, comment);
    uint32_t words[4];
    int count = 0;
    for (size_t at = 0;;) {
        while (at < line.size() && blank(line[at])) ++at;
        if (at == line.size()) break;
        size_t end = at;
        while (end < line.size() && !blank(line[end])) ++end;
        std::string_view text = line.substr(at, end - at);
        if (count == 4) {
            error = "more than four words: " + quoted_text(text);
            return line_kind::malformed;
        }
        uint32_t value = 0;
        for (char c : text) {
            if (hex_digit(c) < 0) {
                error = "not a hex word: " + quoted_text(text);
                return line_kind::malformed;
            }
            value = value << 4 | static_cast<uint32_t>(hex_digit(c));
        }
        if (text.size() > 8) {  // leading zeros are digits too, as $readmemh counts them
            error = "more than eight hex digits: " + quoted_text(text);
            return line_kind::malformed;
        }
        words[count++] = value;
        at = end;
    }
    if (count == 0) return line_kind::skipped;
    if (count < 4) {
        error = "four hex words wanted (function code, a, b, result), got " + std::to_string(count);
        return line_kind::malformed;
    }
    if (!unit_operation_of(words[0])) {
        char code[16];
        std::snprintf(code, sizeof code, "%08X", words[0]);
        error = std::string("function code ") + code + " is no operation of the floating-point unit";
        return line_kind::malformed;
    }
    v = {words[0], words[1], words[2], words[3]};
    return line_kind::vector;
}
