// The values of C's literals: integer constants with their suffixes, and
// the characters of character constants and strings with their escapes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct integer_literal {
    uint64_t value = 0;
    bool is_unsigned = false;  // a u or U suffix
    bool is_long = false;      // an l or L suffix
    bool decimal = true;       // false for octal and hexadecimal
    std::string error;         // empty when the literal is good
};

// An integer constant's spelling, 0x1F, 017, 42u. The value keeps 64 bits;
// whether it fits is for the caller to say.
integer_literal integer_literal_value(const std::string& spelling);

// True when the spelling is a floating constant (has a point or an exponent,
// and is no hexadecimal integer).
bool is_floating_literal(const std::string& spelling);

struct character_values {
    std::vector<uint32_t> values;  // one per character; an escape may give any 32-bit value
    std::string error;             // empty when good
    size_t error_offset = 0;       // in the spelling
};

// The characters between the quotes of a string or character constant,
// escapes decoded: \n \t \r \0 \\ \' \" \a \b \f \v \e \? \x41 \101.
character_values quoted_values(const std::string& spelling);
