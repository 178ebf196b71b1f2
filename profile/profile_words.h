// The words section of a profile report, written by simulate --profile and
// read back by disasm --profile:
//
//   Words: the counts of every word that counted any
//
//      address   executions       FERR      PFERR       LERR     cycles
//           12         1000          1          0          0       1000
//
// a heading line, a blank line, the line naming the columns (cycles only
// under a timing model) and a line per word, ascending by address, up to
// the end of the file. The report's first lines name the image and the
// totals ("image BYTES CHECKSUM", "TOTAL N", as in the symbol map).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/profile_data.h"

// The section, from its heading line to the end.
std::string words_section(const run_profile& profile);

struct profile_reading {
    std::optional<image_stamp> image;
    uint64_t total = 0;
    bool has_cycles = false;
    std::vector<profile_word> words;
    std::string error;  // "line N: what is wrong", or empty
};
// The image, TOTAL and the words of a report.
profile_reading read_profile_words(std::string_view text);
