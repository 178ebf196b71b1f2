// The flame graph of simulate --flame: an SVG picture of the call contexts,
// the outermost at the bottom, each function a box as wide as its
// inclusive instructions in that context, its callees on top of it, side by
// side by name; a title with the image and TOTAL, and each box's counts
// shown when pointed at (its <title>). It needs no script and opens in a
// browser.
#pragma once

#include <string>

#include "profile/profile_data.h"

std::string flame_graph_svg(const run_profile& profile);
