// Macros: `.macro NAME PARAMETERS` ... `.endm` defines one, `NAME ARGUMENTS`
// uses it. In the body, \PARAMETER stands for its argument and \@ for a
// number that differs in every expansion, so that labels inside a macro can
// be made unique (loop\@:).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct macro {
    std::string name;
    std::vector<std::string> parameters;
    std::vector<int> body;  // the lines of the body, by their place among the lines read
    int defined_at;         // the line of .macro
};

// The operand text of `.macro`: the name and the parameters, separated by
// blanks or commas. An error message, or empty.
std::string read_macro_header(std::string_view text, macro& m);

// A body line with every \PARAMETER replaced by its argument and \@ by
// `expansion`; a backslash before anything else stays as it is.
std::string substitute(std::string_view line, const macro& m, const std::vector<std::string_view>& arguments,
                       unsigned expansion);
