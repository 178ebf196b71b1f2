// The comparison of two pictures: the difference picture and its summary.
#pragma once

#include <ostream>

#include "imgdelta/ppm.h"
#include "imgdelta/viewers.h"

// Writes the difference picture that `viewer` draws for each pixel pair to
// `picture`, flushes it, then writes the count of differing pixels and the
// largest channel difference to `summary`. Pictures of different sizes throw
// std::runtime_error("different image size") before anything is written.
void compare(const diff_viewer* viewer, const ppm& first, const ppm& second, std::ostream& picture,
             std::ostream& summary);
