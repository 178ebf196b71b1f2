// The scene text, read word by word. The input is taken in chunks of a fixed
// size, so memory use does not depend on the length of the scene.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

// Longest word taken whole; no number of a scene needs more characters.
inline constexpr size_t longest_word = 4096;

// Starts reading `in` from its current position, at line 1.
void start_reading(FILE* in);

// The next whitespace-separated word, or an empty view at the end of input
// (or when reading fails, see input_error). A word longer than longest_word
// may come back cut, but still longer than longest_word, its rest unread.
// The view is valid until the next call.
std::string_view next_word();

// Line, counted from 1, on which the word last returned begins.
long word_line();

// The errno of a failed read of the input, or 0.
int input_error();
