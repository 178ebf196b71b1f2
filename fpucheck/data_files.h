// The two files exchanged with the test program on the simulator. Each word
// is stored least significant byte first. Neither is ever opened through a
// symbolic link or as anything but a regular file (see regular_file.h).
#pragma once

#include <array>
#include <cstdint>

constexpr int result_words = 8;  // result word 1 is the processor's sum

// Replaces the contents of `name` with the operand pair, a then b. On
// failure writes one line naming the file and the problem to standard error
// and returns false.
bool write_operand_file(const char* name, uint32_t a, uint32_t b);

// Reads the result words from `name`. On failure (no such file, fewer than
// 32 bytes) writes one line naming the file and the problem to standard
// error and returns false.
bool read_result_file(const char* name, std::array<uint32_t, result_words>& words);
