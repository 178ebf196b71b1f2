// fpucheck for the testbench of a hardware FPU: test vectors written from
// the model, and results read back and held against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fpucheck/unit_operations.h"

// Writes the vectors of `operations` to `file`, as test_vectors.h lays them
// out, after a header comment naming the seed, the operations and the count:
// for each operation its edge cases (edge_cases.h), then `pairs` random
// pairs drawn from `seed` as the test runs draw them (the same pairs for
// every operation). Returns the exit status: 0, or 2 after a message.
int write_vectors(const std::string& file, const std::vector<const unit_operation*>& operations,
                  uint64_t pairs, uint32_t seed);

// Reads the results in `file` and compares each with the model: every
// result that differs prints a block of the report, then comes a summary.
// Returns the exit status: 0 when all agree, 1 when any differs, 2 on a
// file that cannot be read, is malformed (named by its line) or holds no
// result.
int check_results(const std::string& file);
