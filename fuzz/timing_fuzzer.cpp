// The timing model's reader on arbitrary text: it reads a model or names
// what is wrong, and an estimate from a model it read stays in range.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "simulate/profiler/timing_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const timing_reading read = read_timing_model({reinterpret_cast<const char*>(data), size}, "model");
    if (!read.error.empty()) return 0;
    int64_t counts[opcode_count + function_count];
    for (int64_t& count : counts) count = 1000;
    const run_events events{counts, counts + opcode_count, 10, 10, 10, 10, 10};
    if (estimated_cycles(read.model, events) > uint64_t{10000} * 1000 * 200) std::abort();
    if (estimate_lines(read.model, estimated_cycles(read.model, events), 1).empty()) std::abort();
    return 0;
}
