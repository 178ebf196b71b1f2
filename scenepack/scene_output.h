// The words of the converted scene on the output stream: the four bytes of a
// word least significant first, each in the chosen byte format, B or H.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "scenepack/formats.h"

// Length of the longest text of one word: four lines of two hex digits.
inline constexpr size_t longest_word_text = 12;

// The text that printing each byte of `word` with the format `out` gives;
// returns its length.
size_t word_text(byte_format out, uint32_t word, char* text);

// Makes `out` the output stream, fully buffered.
void start_writing(FILE* out);

void write_word(byte_format out, uint32_t word);

// Flushes and closes the output stream: false, with errno set, when any
// write to it has failed.
bool finish_writing();
