// The header that `scenepack --size WxH` writes ahead of the scene: three
// words, the magic word, the width and the height of the picture to render.
// The ray tracer (examples/raytrace/render.inc, which names the same word)
// and raytrace_reference read it.
#pragma once

#include <cstdint>

// A NaN's bit pattern, which scenepack never writes for a float: no scene's
// first word can be it.
inline constexpr uint32_t scene_size_magic = 0x7FC5495A;
