// The structured operands of the test vectors: for each operation the pairs
// that exercise its corners, class by class (fpucheck/README.md lists them),
// beside the random pairs that the generator draws.
#pragma once

#include <vector>

#include "fpucheck/operands.h"
#include "fpucheck/unit_operations.h"

// The edge cases of `op`, each pair once, in the order of their classes; b
// is 0 for the one-operand operations.
std::vector<operand_pair> edge_cases(const unit_operation& op);
