#include "assemble/source_line.h"

#include "isa/symbol_map.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The line up to its comment; false if a string is left open.
bool strip_comment(std::string_view& line) {
    bool in_string = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (in_string) {
            if (c == '\\' && i + 1 < line.size())
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == ';' || c == '#') {
            line = line.substr(0, i);
            return true;
        }
    }
    return !in_string;
}

// Splits at commas outside strings.
std::vector<std::string_view> split_operands(std::string_view text) {
    std::vector<std::string_view> operands;
    bool in_string = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == ',') {
            operands.push_back(trimmed(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    operands.push_back(trimmed(text.substr(start)));
    return operands;
}

}  // namespace

source_line split_line(std::string_view line) {
    source_line result;
    if (!strip_comment(line)) {
        result.error = "unterminated string";
        return result;
    }
    std::string_view rest = trimmed(line);
    for (;;) {
        size_t colon = rest.find(':');
        if (colon == std::string_view::npos) break;
        std::string_view name = trimmed(rest.substr(0, colon));
        if (!is_identifier(name)) break;
        result.labels.push_back(name);
        rest = trimmed(rest.substr(colon + 1));
    }
    if (rest.empty()) return result;

    size_t end = 0;
    while (end < rest.size() && !is_blank(rest[end])) ++end;
    result.mnemonic = rest.substr(0, end);
    std::string_view operand_text = trimmed(rest.substr(end));
    if (!operand_text.empty()) result.operands = split_operands(operand_text);
    for (std::string_view o : result.operands)
        if (o.empty()) result.error = "empty operand";
    return result;
}
