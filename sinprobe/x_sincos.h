// Sine and cosine of a processor float word by fixed-point reduction.
//
// A word reading is a processor float word held in a host float with the
// same 32 bits; its host value is twice the word's value.
#pragma once

// round(2^24 / (2 pi)), applied as 81 * 2^15 + 15969.
constexpr unsigned reciprocal_two_pi = 2670177;

// Exponent fields of word readings that the reduction accepts: from the
// smallest reading of 2 pi or more up to the last with a fraction of a turn.
constexpr int reduced_exponent_min = 130;
constexpr int reduced_exponent_max = 174;

// For a positive word reading w whose exponent field lies in
// [reduced_exponent_min, reduced_exponent_max]: (w * K / 2^24) modulo 2, the
// argument in half turns, truncated to 24 significant bits; 0.0 when the
// argument is a whole number of turns.
float reduce_half_turns(float w);

// The sine (mode 0) or cosine (mode non-zero) of the word read by w, as a
// word reading.
float x_sincos(float w, int mode);
