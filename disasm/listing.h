// Listings of an image's code: one line per word, the whole code or a
// window around a pc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The image's code words. The last 256 bytes of an image are its
// step-command prefix, not code, unless `has_prefix` is false; an image
// shorter than that block has none. A partial last word keeps 0xCC in its
// missing high-order bytes, as the simulator loads it.
std::vector<uint32_t> code_words(std::string_view image, bool has_prefix = true);

// "=> " at pc or three blanks, the address in decimal (seven columns), the
// word in hex and the instruction, ending in a newline.
std::string listing_line(int64_t address, uint32_t word, bool at_pc);

// Every code word.
std::string listing(const std::vector<uint32_t>& code);

// The words from pc - context to pc + context that lie in the code, the one
// at pc marked. A pc outside the code adds a line saying so.
std::string listing_around(const std::vector<uint32_t>& code, int64_t pc, int64_t context);
