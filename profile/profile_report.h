// The profile report of simulate --profile: a header with the image and the
// totals, the flat profile and the call graph by function, and the counts
// of every word (profile_words.h); simulate/README.md shows one and tells
// how to read it.
#pragma once

#include <string>

#include "profile/profile_data.h"

std::string profile_report(const run_profile& profile);
