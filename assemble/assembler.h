// The assembler: source text in; image words, step-command prefix, symbol
// map and listing out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assemble/source_files.h"
#include "isa/program_image.h"
#include "isa/symbol_map.h"

struct assembly_error {
    int line;             // 1-based, in `file`
    std::string message;  // what is wrong
    std::string file;     // the source file or included file, as named
    int column = 0;       // 1-based byte column in `text`; 0 for the line as a whole
    std::string text;     // the line as assembled (a macro's body line with its arguments in place)
    // Where the line came from, innermost first: "included from prog.s:3",
    // "in macro 'pair' used at prog.s:12".
    std::vector<std::string> context;
};

struct assembly {
    std::vector<uint32_t> words;         // the image words
    std::string prefix;                  // text of .prefix (or of --listing-command), empty if none
    std::vector<assembly_error> errors;  // empty on success; else in the order of the lines, and words empty
    std::vector<assembly_error> warnings;  // of .warning, whose messages start "warning: "
    symbol_map map;                        // every label and constant, and the data ranges (no image stamp)
    std::vector<std::string> included;     // every file that .include read, as named, in order
    std::string listing;                   // with assembly_options::listing
};

struct assembly_options {
    std::string source_name;  // the name of the source in errors and in the listing
    // An image with the 256-byte prefix block holds at most max_program_words
    // words; one without it the whole memory.
    bool with_prefix = true;
    // Folders where .include looks for a relative name that is not beside
    // the including file, in this order.
    std::vector<std::string> include_directories;
    // Where .include looks last: the standard library's folders
    // (standard_include_directories in assemble/source_files.h).
    std::vector<std::string> standard_directories;
    include_reader read_include = read_included_file;
    // The identity of the source itself as read_include would give it, so
    // that an include of it is seen as a cycle; by default its file's.
    std::string source_identity;
    bool listing = false;  // fill assembly::listing
    // Constants defined before the source's first line, as -D NAME=VALUE
    // (or NAME alone, for 1) gives them.
    std::vector<std::string> definitions;
    // Whether the map names the lines of the source itself for the words
    // that no .loc names: not for a source that is no file of its own (a
    // compiler's output assembled as it is made).
    bool own_lines = true;
};

// The step-command prefix (isa/program_image.h) holds the text zero-padded:
// a command that the console runs alone is at most 255 bytes of it. A .prefix
// of the block's whole 256 bytes has no zero byte, and the console's
// "-d -b PC" continues it (as --listing-command's blanks do).
constexpr size_t max_prefix_text = step_prefix_bytes - 1;

// The most words a program may have, leaving room in the memory for the
// prefix block.
constexpr size_t max_program_words = memory_words - step_prefix_bytes / 4;

// Both passes over the source; every error is collected, not just the first.
assembly assemble(std::string_view source, const assembly_options& options = {});

// The image file's bytes: the words least significant byte first, then the 256-byte step-command
// prefix block (the prefix text zero-padded); with with_prefix false the words alone.
std::string image_bytes(const assembly& program, bool with_prefix = true);

// The prefix that makes the console run `command` followed by its own
// "-d -b PC": the command and blanks filling the whole block, so that no zero
// byte ends the command before the appended arguments. Requires
// command.size() <= max_prefix_text.
std::string listing_command_prefix(std::string_view command);

// An error as a C compiler shows it: "file:line:column: message", the line,
// a caret under the column, then a line per context entry.
std::string error_text(const assembly_error& error);
