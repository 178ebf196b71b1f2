// What the image's symbol map tells about places in memory: the locations
// that the debugger's commands and options name (expressions, labels,
// FILE:LINE), the name shown beside an address, and the disassembly window
// around pc that the console prints at a stop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "disasm/disassembler.h"
#include "isa/symbol_map.h"
#include "simulate/debugger/expression.h"

// Reads the map beside the image at `image_path` (IMAGE.map), if there is
// one, for the image just loaded into memory. A map that cannot be used is
// left out with a warning on standard error.
void load_image_symbols(const char* image_path);

// The map read by load_image_symbols, or null; the path it was read from.
const symbol_map* image_symbols();
const std::string& image_map_path();
// Each address that a label names, with the first label defined there
// (empty without a map).
const address_names& image_labels();

// What a name of an expression stands for in the map.
name_value map_name_value(std::string_view name);

struct location {
    uint32_t address = 0;
    std::string error;  // empty when `address` holds the location
};
// A word address of memory: an expression (a number, a label, label+N, a
// register's value, *sp...), or FILE:LINE for the first word of that source
// line (or of the next line with code). A number or a label outside the
// memory is refused as "'TEXT' lies outside the memory (0 to 1048575)".
location parse_location(std::string_view text);
// The value of an expression now, or its error.
struct value_reading {
    std::optional<uint32_t> value;
    std::string error;
};
value_reading evaluate_text(std::string_view text);

// "12" or, where a label names the address, "12 (loop)": step mode's form.
std::string location_text(uint32_t address);
// "loop+2 (0x0000000E)", "loop (0x0000000C)", or "0x0000000E" with no label
// at or before it within the image: the debug console's form.
std::string address_text(uint32_t address);
// The nearest label at or before `address` and how far it lies behind, if
// the address is within the image or names a label itself.
struct labelled_address {
    std::string_view label;
    uint32_t offset;
};
std::optional<labelled_address> label_before(uint32_t address);

// The image's code as memory holds it now, listed from pc - context to
// pc + context with the word at pc marked, labels and data from the map: the
// text of `disasm -d -b PC`, written to standard output.
void print_listing_around(int64_t pc, int64_t context = 8);
// The same window around `centre`, the word at pc marked if it lies in it.
void print_listing_near(int64_t centre, int64_t context = 8);
