// The symbol map that the assembler writes beside an image (IMAGE.map): the
// value and kind of every label and constant, which words are data, and the
// source line that each word came from. The disassembler reads it to list
// names, data and source lines, the simulator to find labels and lines.
//
// The map is plain text, one entry per line, fields separated by blanks;
// blank lines and lines starting with '#' are comments:
//
//   map FORMAT               the format of the map: 1 or 2; the first entry
//                            if there is one, and a map without it is of
//                            format 1, which has no source or line entries
//   image BYTES CHECKSUM     the image it describes: its length in bytes and
//                            the FNV-1a checksum of its bytes, 0x and eight
//                            hex digits; at most one such line
//   symbol NAME VALUE KIND   a label (KIND code or data: the address of an
//                            instruction or of data, 0 to 1048576, the last
//                            one past the end of memory) or a constant
//                            (KIND constant: any 64-bit value), VALUE in
//                            decimal
//   data START LENGTH KIND   LENGTH words of data from address START, placed
//                            by .word, .float, .ascii/.asciz or .space (and
//                            the padding of .align and .org): KIND word,
//                            float, ascii or space
//   source N BYTES CHECKSUM "PATH"
//   source N - "PATH"        source file number N (from 1, each once): its
//                            length and FNV-1a checksum when the map was
//                            written (as in the image line), or - when they
//                            are not known (a file that the assembler did
//                            not read itself, such as a C file that .loc
//                            names); PATH in double quotes, \\, \" and \xNN
//                            escaped, relative to the map's folder unless
//                            it starts with /
//   line START LENGTH N LINE
//                            LENGTH words from address START came from line
//                            LINE (from 1) of source file N, defined before
//
// Symbols come in the order of their definition; data ranges and line
// ranges each in ascending order of address, none overlapping another of
// its kind. For example:
//
//   map 2
//   image 1188 0x6C0D5E3B
//   symbol loop 1 code
//   symbol COUNT 26 constant
//   symbol counts 45 data
//   data 45 26 space
//   source 1 733 0x1F2E3D4C "histogram.s"
//   line 0 1 1 12
//   line 1 3 1 13
//
// A reader refuses a format it does not know (above 2), so that a newer
// map is not read wrong; one of format 1 reads as it always did.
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

// What identifies the image a map was written for, or a source file.
struct image_stamp {
    uint32_t bytes;
    uint32_t checksum;
    bool operator==(const image_stamp&) const = default;
};

struct map_source {
    std::string path;                  // as the map names it (see above)
    std::optional<image_stamp> stamp;  // of the file when the map was written, if known
};

// `length` words from `start` came from line `line` of sources[file].
struct line_range {
    uint32_t start;
    uint32_t length;
    uint32_t file;
    uint32_t line;
};

// The newest format this tool-set reads and writes.
constexpr int symbol_map_format = 2;

struct symbol_map {
    std::optional<image_stamp> image;
    std::vector<map_symbol> symbols;
    std::vector<data_range> ranges;
    std::vector<map_source> sources = {};
    std::vector<line_range> lines = {};

    // The symbol of that name, or null (a search through all of them).
    const map_symbol* find(std::string_view name) const;
    // The range that holds the word at `address`, or null.
    const data_range* range_at(uint32_t address) const;
    // The line range that holds the word at `address`, or null.
    const line_range* line_at(uint32_t address) const;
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
// why" or "FILE:N: what is wrong". With `regular_only`, a file that is not a
// regular file (a FIFO, a device, a directory) is not opened for reading
// but refused: "FILE is not a regular file (a FIFO)".
map_reading read_symbol_map_file(const std::string& path, bool regular_only = false);

// The source paths of `map` made relative to the folder of the map file
// `map_file` (names of no file, such as "<command line>", stay as they are).
void relate_source_paths(symbol_map& map, const std::string& map_file);
// Where a source path of the map file `map_file` is, for opening it.
std::string source_path_for_reading(const std::string& path, const std::string& map_file);

// The map of an image, as a program that lists or runs the image finds it:
// the file `named` (a --map option), or else IMAGE.map beside the image,
// if there is one and it is a regular file (a FIFO there would hold the
// program up before its run; it is named in `error` and left alone). `map` is empty when there is no map to
// read, or when the one there cannot be used, and `error` says why: it cannot be read, a line is wrong, or it
// names another image than `image_bytes`.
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
