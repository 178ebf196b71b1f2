// The code blocks of a manual (a Markdown file), for the tests that replay
// what a manual shows.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The whole text of the file at `path`.
inline std::string file_text(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The code block of `manual` that holds `text`, without its ``` fences; ""
// if no block holds it.
inline std::string block_with(const std::string& manual, const std::string& text) {
    const size_t at = manual.find(text);
    if (at == std::string::npos) return "";
    const size_t start = manual.find('\n', manual.rfind("```", at)) + 1;
    return manual.substr(start, manual.find("```", at) - start);
}
