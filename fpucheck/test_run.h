// A whole test run: operand pairs drawn from one seeded stream, handed out in
// batches to one or several simulator jobs, and evaluated in the order in
// which they were drawn, so that the report does not depend on how many jobs
// run at once.
#pragma once

#include <cstdint>

#include "fpucheck/options.h"

// Runs the test that `options` describe with the generator seeded by `seed`,
// printing the report (and for a bounded run the summary) on standard
// output, and the progress line on standard error when `progress`. The
// folder lock and the programs are checked before. Returns the exit status.
int run_test(const run_options& options, uint32_t seed, bool progress);
