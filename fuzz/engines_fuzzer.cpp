// The fast engine against the reference engine, on programs made from the
// fuzz input (program_from_bytes: stores into code, long straight runs,
// jumps into blocks, GET at the end of the data, console answers, stop
// requests). Any difference in what the two runs leave is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "simulate/core/host_float.h"
#include "simulate/transcendental/cordic.h"
#include "testing/engine_comparison.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    set_host_float_mode();
    cordic_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const comparison_input input = program_from_bytes(data, size);
    const std::string difference =
        first_difference(run_on(engine_kind::reference, input), run_on(engine_kind::fast, input));
    if (!difference.empty()) {
        std::fprintf(stderr, "the engines differ in %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
