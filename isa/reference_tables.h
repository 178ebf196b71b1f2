// The parts of the manuals that are made from the instruction lists: the two
// tables of docs/instruction-set.md and the instructions of the assembler's
// fuzz dictionary. `make update-pinned` writes each into its file between
// its two marker lines; a test checks that the files hold what the lists give.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct generated_region {
    std::string file;   // relative to the repository
    std::string begin;  // the marker lines around the region, without their line ends
    std::string end;
    std::string text;  // the lines between them, each ending in a newline
};

std::vector<generated_region> reference_regions();

// `file_text` with the lines between the region's markers replaced by its
// text; nullopt when a marker is missing.
std::optional<std::string> with_region(std::string_view file_text, const generated_region& region);
