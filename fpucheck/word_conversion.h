// The processor's float word seen from the host: exact conversion to double,
// truncating conversion back, and the magnitude maximum of the error unit.
//
// Word: sign in bit 31, exponent e in bits 30 to 23 biased by 128, fraction f
// in bits 22 to 0 behind a hidden one; e = 0 is zero whatever the fraction.
#pragma once

#include <cstdint>

// The word's value; exact for every word, +0.0 for every word with e = 0.
double ltod(uint32_t word);

// The word that holds d, its magnitude truncated to 24 significant bits. No
// zero test and no saturation: +0.0 gives 0x00800000, the word for 2^-127.
uint32_t dtol(double d);

// The larger of |a| and |b|.
double unorm(double a, double b);
