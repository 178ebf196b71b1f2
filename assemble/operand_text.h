// The spelling of single operands: registers, numbers, characters and
// strings with their C escapes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// r0 to r63 (or R): the number after the letter, which may be out of range;
// or a register's ABI name (sp, lr, a1; isa/abi.h); nullopt if the text is
// neither.
std::optional<unsigned> parse_register(std::string_view text);

// Decimal, 0x hexadecimal or 0b binary digits, no sign; nullopt if malformed
// or beyond 2^63 - 1, and then *too_large says which.
std::optional<int64_t> parse_number(std::string_view text, bool* too_large = nullptr);

// The escape that starts at text[at], just after its backslash: \n \t \r \a
// \b \f \v \e \\ \' \" \? , \xH or \xHH, and one to three octal digits (\0)
// up to \377. The byte it stands for, with `at` moved past it; nullopt if
// malformed.
std::optional<unsigned char> parse_escape(std::string_view text, size_t& at);

// The length of the character literal that opens text ('A', '\n', '\x41'):
// up to its closing quote, or 0 if none closes it as one character.
size_t character_literal_length(std::string_view text);

// The byte of a character literal that is all of `text`, or nullopt.
std::optional<unsigned char> parse_character(std::string_view text);

// What is wrong with the escape at text[at], just after its backslash, which
// parse_escape does not take: "unknown escape \q", "escape \x without a hex
// digit", "escape \400 above \377".
std::string escape_problem(std::string_view text, size_t at);

// The bytes of a double-quoted string with its escapes; nullopt if malformed,
// and then *problem says why (a bad escape, at *problem_at in text; else that
// the text is no string, at 0).
std::optional<std::string> parse_string(std::string_view text, std::string* problem = nullptr,
                                        size_t* problem_at = nullptr);
