// What the debug console prints about a value, a memory word and an
// instruction: hex, the integer and the float word's value, with the labels
// of the image's symbol map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value of `word` as a float word ("1.5", "-0.25"); words with an
// exponent field of 0 are zero to the floating-point unit.
std::string float_word_value(uint32_t word);

// "r5 = 0x0000ABCD  signed 43981  float 2.4e-41"
std::string value_line(std::string_view name, uint32_t value);

// A value in a format of print, x and display: 'x' hex, 'd' signed, 'u'
// unsigned, 'f' float word, 'c' character, 'a' address ("loop+2
// (0x0000000E)"), 't' binary; 0 the default, "0x0000ABCD  signed 43981
// float 2.4e-41".
std::string formatted(uint32_t value, char format);
// Whether `format` is one of those letters.
bool is_value_format(char format);

// "count (0x00000010): 0x00000003  float 1.1e-38"
std::string memory_line(uint32_t address, uint32_t word);

// The disassembly of the word at `address`, with the map's labels.
std::string disassembly_at(uint32_t address);
