// What the image's symbol map tells about places in memory: the locations
// that the debugger's commands name (numbers and labels), the name shown
// beside an address, and the disassembly window around pc that the console
// prints at a stop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "isa/symbol_map.h"

// Reads the map beside the image at `image_path` (IMAGE.map), if there is
// one, for the image just loaded into memory. A map that cannot be used is
// left out with a warning on standard error.
void load_image_symbols(const char* image_path);

// The map read by load_image_symbols, or null.
const symbol_map* image_symbols();

struct location {
    uint32_t address = 0;
    std::string error;  // empty when `address` holds the location
};
// A word address of memory: decimal, 0x and hex digits, or a label of the map.
location parse_location(std::string_view text);

// "12" or, where a label names the address, "12 (loop)".
std::string location_text(uint32_t address);

// The image's code as memory holds it now, listed from pc - context to
// pc + context with the word at pc marked, labels and data from the map: the
// text of `disasm -d -b PC`, written to standard output.
void print_listing_around(int64_t pc, int64_t context = 8);
// The same window around `centre`, the word at pc marked if it lies in it.
void print_listing_near(int64_t centre, int64_t context = 8);
