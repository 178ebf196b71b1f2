// The numbers of a scene: one whitespace-separated word becomes one 32-bit
// item, an integer or a host single-precision float.
#pragma once

#include <cstdint>
#include <string_view>

enum class word_fault {
    none,
    not_a_number,  // the whole word is not a number of the item's kind
    out_of_range,  // a number, but its value does not fit the item
};

struct item_value {
    word_fault fault;
    uint32_t bits;  // the item's word when fault is none
};

// A decimal integer with an optional sign, from -2147483648 to 2147483647.
item_value integer_item(std::string_view word);

// A finite decimal or hexadecimal ("0x") floating-point number with an
// optional sign, rounded to single precision as the C library's strtof does.
// Values that round to infinity or to zero from a non-zero number are out of
// range; subnormal results are kept.
item_value float_item(std::string_view word);
