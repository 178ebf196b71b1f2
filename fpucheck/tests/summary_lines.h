// Reading the summaries that fpucheck prints, in tests of the real binary.
#pragma once

#include <algorithm>
#include <string>

// The value of the summary line `name`, or "" when there is none.
inline std::string summary_value(const std::string& out, const std::string& name) {
    std::string start = "\n" + name;
    start.resize(std::max(start.size(), size_t{16}), ' ');
    start += ": ";
    size_t at = out.find(start);
    if (at == std::string::npos) return "";
    at += start.size();
    return out.substr(at, out.find('\n', at) - at);
}
