// The netpbm family as netpbm defines it: bitmaps ("P1" plain, "P4"
// binary), grey maps ("P2", "P5"), pixel maps ("P3", "P6") and PAM ("P7",
// of depth 1 to 4: grey, grey and alpha, RGB, RGB and alpha).
#pragma once

#include "imgdelta/byte_stream.h"
#include "imgdelta/ppm.h"

// Reads one picture, taking no byte past its last pixel. Grey becomes three
// equal channels; a bitmap's white is 1 and its black 0 (maximum value 1);
// alpha shows the picture over black, as in PNG. Throws std::runtime_error
// "ppm header error", "missing pixels" or "picture too large".
ppm read_netpbm(byte_stream& in);
