#include "assemble/macros.h"

#include <algorithm>

#include "assemble/source_line.h"
#include "isa/symbol_map.h"

namespace {

bool is_separator(char c) { return is_blank(c) || c == ','; }

}  // namespace

std::string read_macro_header(std::string_view text, macro& m) {
    std::vector<std::string_view> words;
    for (size_t at = 0; at < text.size();) {
        while (at < text.size() && is_separator(text[at])) ++at;
        size_t end = at;
        while (end < text.size() && !is_separator(text[end])) ++end;
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end;
    }
    if (words.empty()) return ".macro needs a name";
    if (!is_identifier(words[0])) return "macro name '" + std::string(words[0]) + "' is not a name";
    m.name = words[0];
    for (size_t i = 1; i < words.size(); ++i) {
        if (!is_identifier(words[i])) return "parameter '" + std::string(words[i]) + "' is not a name";
        if (std::find(m.parameters.begin(), m.parameters.end(), words[i]) != m.parameters.end())
            return "parameter '" + std::string(words[i]) + "' is named twice";
        m.parameters.emplace_back(words[i]);
    }
    return "";
}

std::string substitute(std::string_view line, const macro& m, const std::vector<std::string_view>& arguments,
                       unsigned expansion) {
    std::string result;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            result += line[i];
            continue;
        }
        if (line[i + 1] == '@') {
            result += std::to_string(expansion);
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < line.size() && is_name_character(line[end])) ++end;
        auto named = std::find(m.parameters.begin(), m.parameters.end(), line.substr(i + 1, end - i - 1));
        if (named == m.parameters.end()) {
            result += line[i];
            continue;
        }
        result += arguments[static_cast<size_t>(named - m.parameters.begin())];
        i = end - 1;
    }
    return result;
}
