// MT19937, the 32-bit Mersenne Twister, with its reference seeding by one
// 32-bit integer. One generator per process; unseeded it starts as if seeded
// with 5489.
#pragma once

#include <cstdint>

// (Re)initialises the generator from `seed`.
void mtsrand(uint32_t seed);

// The next 32-bit output.
uint32_t mtrand();
