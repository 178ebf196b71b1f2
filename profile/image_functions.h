// The functions of an image: a word that a call (a JAL whose link register
// is not r0) targets starts one, and so does word 0; every other label is a
// place inside the function before it. Each function runs to the next one's
// start, the last to the end of memory.
#pragma once

#include <cstdint>
#include <vector>

#include "isa/symbol_map.h"
#include "profile/profile_data.h"

// The functions of the code words `code` (an image without its step-command
// block). With a map, its data ranges hold no calls and its labels name the
// functions; without, every word is read as an instruction and each
// function is named after its start.
std::vector<profile_function> image_functions(const std::vector<uint32_t>& code, const symbol_map* map);
