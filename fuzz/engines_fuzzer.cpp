// Every engine against every other, on programs made from the fuzz input
// (program_from_bytes: stores into code, long straight runs, jumps into
// blocks, code rewritten and run again, GET at the end of the data, console
// answers, stop requests). Any difference in what the runs leave is a
// finding. FUZZ_ENGINES names the engines to compare, as "jit,reference"
// (all of them without it).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "simulate/core/host_float.h"
#include "simulate/transcendental/cordic.h"
#include "testing/engine_comparison.h"

namespace {

std::vector<engine_kind> compared;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    set_host_float_mode();
    cordic_init();
    const char* names = std::getenv("FUZZ_ENGINES");
    std::istringstream list(names ? names : "");
    for (std::string name; std::getline(list, name, ',');) {
        std::optional<engine_kind> engine = engine_named(name.c_str());
        if (!engine) {
            std::fprintf(stderr, "FUZZ_ENGINES: no engine '%s' (%s)\n", name.c_str(), engine_names());
            std::exit(2);
        }
        compared.push_back(*engine);
    }
    if (compared.empty()) compared.assign(all_engines().begin(), all_engines().end());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string difference = engines_differ(program_from_bytes(data, size), compared);
    if (!difference.empty()) {
        std::fprintf(stderr, "the engines differ: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
