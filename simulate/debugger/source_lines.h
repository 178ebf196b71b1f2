// The source lines of the image's words, from the map's line entries, and
// the text of those lines, read from the sources named in the map (relative
// to the map's folder) when first shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct source_place {
    uint32_t file;  // into the map's sources
    uint32_t line;
};

// Whether the map names the source lines of its words.
bool have_source_lines();
// The line the word at `address` came from.
std::optional<source_place> source_place_of(uint32_t address);
// The file's name as the console shows it: its file name alone ("fib.s"),
// or its path in the map ("../src/fib.c") where another source has the same
// file name.
std::string source_name(uint32_t file);
// The text of a line of a source; nullopt when the file cannot be read or
// is shorter. The first time a file cannot be read, or reads otherwise than
// when the map was written, a warning says so on standard error.
std::optional<std::string> source_text(uint32_t file, uint32_t line);
// The number of lines of a source, as read (0 when it cannot be).
uint32_t source_length(uint32_t file);

// The source that `name` names: its path in the map, a tail of that path
// after a '/', or its file name alone when no other source has the same.
struct file_lookup {
    std::optional<uint32_t> file;
    std::string error;
};
file_lookup source_named(std::string_view name);

// The first word of `line` of `file`, or of the next line after it that
// has words; `found` is set to the line whose word it is.
std::optional<uint32_t> address_of_line(uint32_t file, uint32_t line, uint32_t* found = nullptr);

// "fib.s:14:         ADDI  a1, a1, -1", the line of the word at `address`,
// or nullopt without a line (or its text).
std::optional<std::string> source_line_at(uint32_t address);

// Forgets what was read of the sources (a new map, a new run).
void forget_sources();
