// SIN, COS and ATAN on float words, and the pieces they are made of.
#pragma once

#include <cstdint>

// The host value of a word: its 32 bits read as a single-precision number
// (worth twice the word) and halved in single precision. Exact unless the
// half falls below the normal single range.
float word_to_host(uint32_t word);

// The word of a host value: doubled exactly, rounded once to single
// precision, and its 32 bits taken.
uint32_t host_to_word(double value);

// Sine and cosine of a host angle in radians: folded into [0, pi/4] and
// finished on the CORDIC unit. An infinite angle is treated as NaN.
float m_sin(float x);
float m_cos(float x);

// The instructions as functions of their operand word.
uint32_t sin_word(uint32_t word);
uint32_t cos_word(uint32_t word);
uint32_t atan_word(uint32_t word);
