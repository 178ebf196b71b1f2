// The two files exchanged with the test program on the simulator. Each word
// is stored least significant byte first. Neither is ever opened through a
// symbolic link or as anything but a regular file (see regular_file.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fpucheck/operands.h"

constexpr int result_words = 8;  // per pair; result word 1 is the processor's sum

// Replaces the contents of `name` with the operand pairs, each a then b. On
// failure writes one line naming the file and the problem to standard error
// and returns false.
bool write_operand_file(const char* name, const std::vector<operand_pair>& pairs);

// Reads the result words of `pairs` pairs from `name` into `words`. On
// failure (no such file, too few bytes) writes one line naming the file and
// the problem to standard error and returns false.
bool read_result_file(const char* name, size_t pairs, std::vector<uint32_t>& words);
