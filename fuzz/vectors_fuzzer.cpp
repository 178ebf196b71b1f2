// fpucheck's reader of test vectors and of a testbench's results on
// arbitrary lines: each line read, and each vector computed by the model
// and made into the report block of a mismatch.
#include <cstdint>
#include <string>
#include <string_view>

#include "fpucheck/report.h"
#include "fpucheck/test_vectors.h"
#include "fpucheck/unit_operations.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_unit_model();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0; at <= text.size();) {
        size_t newline = std::min(text.find('\n', at), text.size());
        test_vector v;
        std::string error;
        if (read_vector_line(text.substr(at, newline - at), v, error) == line_kind::vector) {
            const unit_operation& op = *unit_operation_of(v.function_code);
            uint32_t expected = op.result(v.a, v.b);
            [[maybe_unused]] volatile size_t length =
                mismatch_block(op.name, 1, v.a, v.b, v.result, expected).size() + vector_line(v).size();
        }
        at = newline + 1;
    }
    return 0;
}
