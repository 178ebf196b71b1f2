// What fpcalc shows: an operand read as the assembler reads a number, the
// fields of a word, its class, one operation of the unit with the exact
// result beside it, and the host's IEEE single result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fpucheck/unit_operations.h"

// A decimal number, converted as the assembler's .float converts it, or a
// word written "0x" and one to eight hex digits. Nullopt with the reason.
std::optional<uint32_t> operand_word(const std::string& text, std::string& error);

// The decimal text of a word: the shortest that converts back to it, or for
// a word with exponent 0 and a sign or fraction bit, which no decimal
// gives, "0" and what it is.
std::string value_text(uint32_t word);

// "0x40800000  2": a result as fpcalc prints it.
std::string result_line(uint32_t word);

// The decoding of a word: its fields, value and class, one per line.
std::string decoded(uint32_t word);

// The operation's steps: the fields of each operand, the exact result in
// double with its significand cut to 24 bits and the part below that the
// truncation drops, and the fields of the unit's result.
std::string steps(const unit_operation& op, uint32_t a, uint32_t b);

// The unit's result and the host's IEEE single result of the same
// operation, with their difference in units of the host result's last place.
std::string against_host(const unit_operation& op, uint32_t a, uint32_t b);
