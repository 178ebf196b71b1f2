// The processor's float word and decimal text: the word of a decimal number,
// as the assembler's `.float` places it, and a decimal text for a word, as
// the disassembler lists it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct float_conversion {
    uint32_t word = 0;
    std::string error;  // empty when `word` holds the result
};

// Sign in bit 31, exponent biased by 128 in bits 30..23, 23 fraction bits
// below a hidden one. The fraction is the exact decimal value truncated
// toward zero, as the floating-point unit truncates; zero (of either sign)
// gives 0x00000000. Accepted: [+-]digits[.digits][e[+-]digits], with digits
// on at least one side of the point. Magnitudes below 2^-127 or above the
// largest word, (2 - 2^-23) * 2^127, are errors.
float_conversion float_word_from_decimal(std::string_view text);

// A short decimal text that float_word_from_decimal turns back into `word`:
// the fewest significant digits that do, and the exact value where only it
// does (the largest magnitude, 0x7FFFFFFF). Nullopt for the words that no
// decimal gives: an exponent field of 0 with a sign or fraction bit set.
std::optional<std::string> decimal_of_float_word(uint32_t word);
