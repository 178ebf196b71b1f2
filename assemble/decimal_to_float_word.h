// The processor's float word of a decimal number, as `.float` places it.
#pragma once

#include <cstdint>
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
// on at least one side of the point. Magnitudes outside 2^-127 up to the
// largest word are errors.
float_conversion float_word_from_decimal(std::string_view text);
