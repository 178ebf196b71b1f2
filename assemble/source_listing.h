// The listing of an assembled program (assemble -l): every source line with
// the address and words it placed, like `as -a`, then the symbol table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "isa/symbol_map.h"

// One line as the assembler read it, in the order it read them: the lines of
// an included file follow the .include, a macro's expanded body follows the
// line that used it.
struct listing_line {
    std::string_view file;  // as named
    int number;             // 1-based in the file
    std::string_view text;
    bool expanded;                    // a line of a macro's body, with its arguments in place
    uint32_t address;                 // of its first word, or where it stands
    std::span<const uint32_t> words;  // what it placed
};

struct listing_symbol {
    std::string_view name;
    int64_t value;
    symbol_kind kind;
    std::string defined_at;  // "file:line"
};

std::string source_listing(std::span<const listing_line> lines, std::span<const listing_symbol> symbols);
