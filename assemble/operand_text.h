// The spelling of single operands: numbers, registers and strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Decimal or 0x hexadecimal, with an optional sign. Values beyond 2^62 in
// magnitude saturate there, so that range checks report them.
std::optional<int64_t> parse_integer(std::string_view text);

// True if the text starts like a number (a digit or a sign).
bool looks_numeric(std::string_view text);

// r0 to r63 (or R): the number after the letter, which may be out of range;
// nullopt if the text is not of that shape.
std::optional<unsigned> parse_register(std::string_view text);

// A double-quoted string with the escapes \" and \\; nullopt if malformed.
std::optional<std::string> parse_string(std::string_view text);
