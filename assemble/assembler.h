// The assembler: source text in, image words and step-command prefix out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "isa/program_image.h"

struct assembly_error {
    int line;  // 1-based source line
    std::string message;
};

struct assembly {
    std::vector<uint32_t> words;         // the image words
    std::string prefix;                  // text of .prefix (or of --listing-command), empty if none
    std::vector<assembly_error> errors;  // empty on success; else ordered by line, and words empty
};

// The step-command prefix (isa/program_image.h) holds the text zero-padded:
// at most 255 bytes of it.
constexpr size_t max_prefix_text = step_prefix_bytes - 1;

// The most words a program may have, leaving room in the memory for the
// prefix block.
constexpr size_t max_program_words = memory_words - step_prefix_bytes / 4;

// Both passes over the source; every error is collected, not just the first.
assembly assemble(std::string_view source);

// The image file's bytes: the words least significant byte first, then the 256-byte step-command
// prefix block (the prefix text zero-padded); with with_prefix false the words alone.
std::string image_bytes(const assembly& program, bool with_prefix = true);

// The prefix that makes the console run `command` followed by its own
// "-d -b PC": the command and blanks filling the whole block, so that no zero
// byte ends the command before the appended arguments. Requires
// command.size() <= max_prefix_text.
std::string listing_command_prefix(std::string_view command);
