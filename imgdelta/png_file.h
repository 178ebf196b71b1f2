// PNG through libpng: the reader of every kind of PNG picture and the
// writer of difference pictures.
#pragma once

#include <memory>

#include "imgdelta/byte_stream.h"
#include "imgdelta/picture_writer.h"
#include "imgdelta/ppm.h"

// Every PNG file starts with this byte; no netpbm header does.
inline constexpr int png_first_byte = 0x89;

// Reads a PNG picture of any colour type and bit depth, taking no byte past
// its last row. Grey becomes three equal channels and a palette its colours;
// a picture with transparency is composited over black (each channel times
// alpha / the maximum value, rounded). 16-bit pictures keep their samples
// (maximum value 65535), all others are 8-bit. Throws std::runtime_error
// "png error: " and what is wrong, "missing pixels" for a file that ends
// early, or "picture too large".
ppm read_png(byte_stream& in);

// Writes RGB pictures, 8-bit or 16-bit as their maximum value says. Throws
// std::runtime_error "png error: ..." or what the sink throws.
std::unique_ptr<picture_writer> make_png_writer(byte_sink& out);
