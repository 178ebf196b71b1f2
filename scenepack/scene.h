// The scene grammar. Every item is written as soon as it is read, so the
// output is the scene's items in reading order, end markers included. A
// fault in the input ends the conversion (see finish.h) after the items
// before it.
#pragma once

#include <cstdint>

#include "scenepack/formats.h"

// The whole scene: environment, objects, AND network, OR network.
void sld(byte_format out);

// Environment: one vector and six floats.
void sld_env(byte_format out);

// Object records until an object's first integer is -1. A record is four
// integers (the fourth a flag), two vectors, three floats and a vector, and
// one more vector when the flag is not 0.
void objects(byte_format out);

// Groups of integers, each ended by -1, until a group is empty.
void and_network(byte_format out);
void or_network(byte_format out);

// Three floats.
void vec3(byte_format out);

// Reads one item in the format `in` (F or L) and writes its word in the
// format `out` (B or H); returns the word as a signed integer.
int32_t process(byte_format out, item_format in);

// Ends the conversion with a fault if anything but white space follows the
// scene.
void check_scene_end();
