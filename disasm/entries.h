// What a listing shows, line by line: each instruction, each run of data
// that one directive gives back, and each label before them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disasm/disassembler.h"
#include "isa/symbol_map.h"

struct listing_entry {
    uint32_t address;
    uint32_t count;    // the words it stands for; 0 for a label
    std::string text;  // an instruction or a directive in the assembler's syntax, or "name:"
};

// The entries of the words from `first` up to `end` (at most code.size()).
// Without a map every word is an instruction. With one, the labels come
// before the words they name (and after the last word, when `end` is the
// code's end), targets are named, and the words of its data ranges are
// .word, .float, .ascii and .space lines: runs of at most 16 characters, up
// to a newline, and of equal words. Where a word cannot be written as its
// range says (a character above 255, a float word no decimal gives), it is
// a .word. Assembling the texts in order from `first` gives every word back.
// The character c (a byte) as it stands in a double-quoted string before the
// character `next`: itself, or a C escape (\n, \", \x1B; \0 only where no
// octal digit follows).
std::string string_character(uint32_t c, uint32_t next);

std::vector<listing_entry> listing_entries(const std::vector<uint32_t>& code, uint32_t first, uint32_t end,
                                           const symbol_map* map, listing_style style = {});
