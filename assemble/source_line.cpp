#include "assemble/source_line.h"

#include <algorithm>

#include "assemble/operand_text.h"
#include "isa/symbol_map.h"

namespace {

// The length of the string or character literal at text[0], up to its
// closing quote: 0 for a string left open, 1 for a quote that opens no
// character literal.
size_t quoted_length(std::string_view text) {
    if (text[0] == '\'') return std::max<size_t>(1, character_literal_length(text));
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return 0;
}

// The line up to its comment; or what is wrong, with `at` where: a string
// left open, a comment of another assembler's kind (//, /* */, @), or a '#'
// where a value should stand.
std::string strip_comment(std::string_view& line, std::string_view& at) {
    for (size_t i = 0; i < line.size();) {
        char c = line[i];
        if (c == '"' || c == '\'') {
            size_t length = quoted_length(line.substr(i));
            if (length == 0) {
                at = line.substr(i);
                return "unterminated string";
            }
            i += length;
        } else if (c == ';' || c == '#') {
            std::string_view before = trimmed(line.substr(0, i));
            if (c == '#' && !before.empty() && before.back() == ',') {
                at = line.substr(i);
                return "'#' starts a comment: a value is written without it";
            }
            line = line.substr(0, i);
            return "";
        } else if ((c == '/' && i + 1 < line.size() && (line[i + 1] == '/' || line[i + 1] == '*')) ||
                   (c == '@' && (i == 0 || line[i - 1] != '\\'))) {
            at = line.substr(i);
            return "comments start with ';' or '#', not '" + std::string(line.substr(i, c == '@' ? 1 : 2)) +
                   "'";
        } else {
            ++i;
        }
    }
    return "";
}

// Splits at commas outside strings, character literals and parentheses.
std::vector<std::string_view> split_operands(std::string_view text) {
    std::vector<std::string_view> operands;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            i += std::max<size_t>(1, quoted_length(text.substr(i)));
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        if (c == ',' && depth == 0) {
            operands.push_back(trimmed(text.substr(start, i - start)));
            start = i + 1;
        }
        ++i;
    }
    operands.push_back(trimmed(text.substr(start)));
    return operands;
}

// The length of the identifier that opens text, 0 if none does.
size_t identifier_length(std::string_view text) {
    if (!is_identifier(text.substr(0, 1))) return 0;
    size_t end = 1;
    while (end < text.size() && is_name_character(text[end])) ++end;
    return end;
}

// The length of the decimal digits that open text: a numeric local label.
size_t digits_length(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end;
}

}  // namespace

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

source_line split_line(std::string_view line) {
    source_line result;
    std::string_view at;
    if (std::string problem = strip_comment(line, at); !problem.empty()) {
        result.error = std::move(problem);
        result.error_at = at;
        return result;
    }
    std::string_view rest = trimmed(line);
    for (;;) {
        size_t name = identifier_length(rest);
        const bool numeric = name == 0 && (name = digits_length(rest)) > 0;
        std::string_view after = trimmed(rest.substr(name));
        if (name == 0 || after.empty() || (after[0] != ':' && after[0] != '=')) break;
        if (numeric && after[0] != ':') break;
        if (after[0] == '=') {
            result.assigned = rest.substr(0, name);
            result.operands = {trimmed(after.substr(1))};
            if (result.operands[0].empty()) {
                result.error = "expected a value after '='";
                result.error_at = after;
            }
            return result;
        }
        result.labels.push_back(rest.substr(0, name));
        rest = trimmed(after.substr(1));
    }
    if (rest.empty()) return result;

    size_t end = 0;
    while (end < rest.size() && !is_blank(rest[end])) ++end;
    result.mnemonic = rest.substr(0, end);
    std::string_view operand_text = trimmed(rest.substr(end));
    if (!operand_text.empty()) result.operands = split_operands(operand_text);
    for (std::string_view o : result.operands)
        if (o.empty() && result.error.empty()) {
            result.error = "empty operand";
            result.error_at = o;
        }
    return result;
}
