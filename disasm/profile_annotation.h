// disasm --profile: the counts of simulate --profile's report in front of
// each line of the listing: the share of TOTAL that a word's executions
// are, the executions, FERR, PFERR, LERR and (under a timing model) the
// cycles, a '*' before a hot word, one that ran at least 1% of TOTAL. An
// entry of several words (a run of data) shows their sums.
#pragma once

#include <string>

#include "disasm/listing.h"
#include "profile/profile_words.h"

// The heading line over the listing, naming the columns.
std::string annotation_heading(const profile_reading& profile);

line_annotation profile_annotation(const profile_reading& profile);
