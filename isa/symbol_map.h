// The symbol map that the assembler writes beside an image (IMAGE.map): the
// value and kind of every label and constant, and which words are data. The
// disassembler reads it to list names and data, the simulator to find labels.
//
// The map is plain text, one entry per line, fields separated by blanks;
// blank lines and lines starting with '#' are comments:
//
//   image BYTES CHECKSUM     the image it describes: its length in bytes and
//                            the FNV-1a checksum of its bytes, 0x and eight
//                            hex digits; at most one such line
//   symbol NAME VALUE KIND   a label (KIND code or data: the address of an
//                            instruction or of data) or a constant (KIND
//                            constant: any 64-bit value), VALUE in decimal
//   data START LENGTH KIND   LENGTH words of data from address START, placed
//                            by .word, .float, .ascii/.asciz or .space (and
//                            the padding of .align and .org): KIND word,
//                            float, ascii or space
//
// Symbols come in the order of their definition; data ranges in ascending
// order of address, none overlapping another. For example:
//
//   image 1188 0x6C0D5E3B
//   symbol loop 1 code
//   symbol COUNT 26 constant
//   symbol counts 45 data
//   data 45 26 space
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class symbol_kind { code, data, constant };
enum class data_kind { word, float_word, ascii, space };

struct map_symbol {
    std::string name;
    int64_t value;
    symbol_kind kind;
};

struct data_range {
    uint32_t start;
    uint32_t length;
    data_kind kind;
};

// What identifies the image a map was written for.
struct image_stamp {
    uint32_t bytes;
    uint32_t checksum;
    bool operator==(const image_stamp&) const = default;
};

struct symbol_map {
    std::optional<image_stamp> image;
    std::vector<map_symbol> symbols;
    std::vector<data_range> ranges;

    // The symbol of that name, or null.
    const map_symbol* find(std::string_view name) const;
    // The range that holds the word at `address`, or null.
    const data_range* range_at(uint32_t address) const;
    // Each address that a label names, with the first label defined there.
    std::map<uint32_t, std::string_view> labels_by_address() const;
};

image_stamp stamp_of(std::string_view image_bytes);

// True when the map names no image or names exactly this one.
bool describes(const symbol_map& map, std::string_view image_bytes);

std::string symbol_map_text(const symbol_map& map);

struct map_reading {
    symbol_map map;
    std::string error;  // "line N: what is wrong", or empty
};
map_reading read_symbol_map(std::string_view text);

// The map file beside an image.
std::string map_path(const std::string& image);
// Reads and checks a map file; an error names the file: "cannot read FILE:
// why" or "FILE:N: what is wrong".
map_reading read_symbol_map_file(const std::string& path);

// The map of an image, as a program that lists or runs the image finds it:
// the file `named` (a --map option), or else IMAGE.map beside the image,
// if there is one. `map` is empty when there is no map to read, or when the
// one there cannot be used, and `error` says why: it cannot be read, a line
// is wrong, or it names another image than `image_bytes`.
struct image_map {
    std::optional<symbol_map> map;
    std::string error;
};
image_map map_of_image(const std::string& image, std::string_view image_bytes,
                       const std::optional<std::string>& named = std::nullopt);

// Letters, digits and '_', not starting with a digit.
bool is_identifier(std::string_view text);
// A character of an identifier: a letter, a digit or '_'.
bool is_name_character(char c);
// A name as the assembler takes it for a label or a constant: an identifier
// not spelled like a register (r or R and digits only, such as r5 or R99)
// and not a register's ABI name (sp, a1; isa/abi.h).
bool is_symbol_name(std::string_view text);

// The names of the kinds as the map writes them.
std::string_view kind_name(symbol_kind kind);
std::string_view kind_name(data_kind kind);
