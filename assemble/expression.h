// Expressions wherever a number stands: numbers, character literals, names
// and `.`, with C's operators and their precedence.
//
//   lowest   |   ^   &   << >>   + -   * / %   highest: unary - + ~, ( )
//
// Arithmetic is on 64-bit signed integers; an overflow of them, a division by
// zero and a shift outside 0 to 63 are errors. Whether a result fits the
// field it goes into is for the caller to check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What a name stands for, as the assembler knows it at the moment.
struct name_value {
    enum state { known, unknown, failed } state;
    int64_t value = 0;
    std::string error;  // of a failed name; empty when it was reported elsewhere
};

using name_lookup = std::function<name_value(std::string_view name)>;

struct evaluation {
    // known: `value` holds the result. unknown: a name has no value yet, and
    // nothing else is wrong. failed: `error` says why (or is empty when a
    // name's own error was reported elsewhere), at `offset` in the text.
    enum state { known, unknown, failed } state;
    int64_t value = 0;
    std::string error;
    size_t offset = 0;
};

// `dot` is the value of `.`; `lookup` gives every other name, and the
// references to numeric local labels: 1b, 1f.
evaluation evaluate(std::string_view text, int64_t dot, const name_lookup& lookup);
