// One line of assembly source taken apart: labels, mnemonic, operands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct source_line {
    std::vector<std::string_view> labels;    // names before a colon
    std::string_view mnemonic;               // instruction or directive; empty if none
    std::vector<std::string_view> operands;  // comma-separated, trimmed
    std::string error;                       // what is malformed, or empty
};

// Comments run from ';' or '#' to the end of the line, except inside a
// double-quoted string (where \" and \\ stand for themselves).
source_line split_line(std::string_view line);
