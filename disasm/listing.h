// Listings of an image's code: one line per word (or, with a symbol map, per
// run of data and per label), the whole code or a window around a pc.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembler.h"
#include "disasm/entries.h"
#include "isa/symbol_map.h"

// Text put before each line of a listing, of the same width for every entry
// (a label's line too): disasm --profile's counts.
using line_annotation = std::function<std::string(const listing_entry&)>;

// The image's code words. The last 256 bytes of an image are its
// step-command prefix, not code, unless `has_prefix` is false; an image
// shorter than that block has none. A partial last word keeps 0xCC in its
// missing high-order bytes, as the simulator loads it.
std::vector<uint32_t> code_words(std::string_view image, bool has_prefix = true);

// "=> " at pc or three blanks, the address in decimal (seven columns), the
// word in hex and the instruction, ending in a newline.
std::string listing_line(int64_t address, uint32_t word, bool at_pc);

// Every code word, with the names and data of `map` when given.
std::string listing(const std::vector<uint32_t>& code, const symbol_map* map = nullptr,
                    listing_style style = {}, const line_annotation& annotate = {});

// The words from pc - context to pc + context that lie in the code, the one
// at pc marked. A pc outside the code adds a line saying so.
std::string listing_around(const std::vector<uint32_t>& code, int64_t pc, int64_t context,
                           const symbol_map* map = nullptr, listing_style style = {},
                           const line_annotation& annotate = {});

// The same window around `centre`, with the word at pc marked if it lies in
// it (a debugger's look elsewhere in the code).
std::string listing_window(const std::vector<uint32_t>& code, int64_t centre, int64_t context, int64_t pc,
                           const symbol_map* map = nullptr, listing_style style = {},
                           const line_annotation& annotate = {});

// The text column of the whole listing alone: an assembly source that gives
// back every word, labels as "name:" lines, the rest indented.
// prefix_directive adds what gives back the image's step-command block.
std::string assembly_source(const std::vector<uint32_t>& code, const symbol_map* map = nullptr,
                            listing_style style = {});

// The `.prefix` line that gives back the 256-byte step-command block, its
// zero bytes at the end left to the assembler's padding; empty when the block
// is all zeros.
std::string prefix_directive(std::string_view block);
