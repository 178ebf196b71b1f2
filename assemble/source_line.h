// One line of assembly source taken apart: labels, an assignment or a
// mnemonic, operands. Every part is a view into the line, so that its column
// is known.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct source_line {
    std::vector<std::string_view> labels;    // names before a colon
    std::string_view assigned;               // NAME of `NAME = value`, whose operand is the value
    std::string_view mnemonic;               // instruction, directive or macro; empty if none
    std::vector<std::string_view> operands;  // comma-separated, trimmed
    std::string error;                       // what is malformed, or empty
    std::string_view error_at;               // where it is
};

// Comments run from ';' or '#' to the end of the line, except inside a
// double-quoted string (where \" and \\ stand for themselves) or a character
// literal. Operands are separated by commas outside strings, character
// literals and parentheses.
source_line split_line(std::string_view line);

// The line without blanks at either end.
std::string_view trimmed(std::string_view text);

// A blank between the parts of a line: space, tab or carriage return.
bool is_blank(char c);
