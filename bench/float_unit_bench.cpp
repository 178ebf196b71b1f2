// Nanoseconds per operation of the five floating-point instructions' pure
// functions, over one fixed set of pseudo-random operand pairs.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

#include "simulate/fpu/float_unit.h"

namespace {

struct operand_pair {
    uint32_t a, b;
};

// Every exponent, and partners within 24 exponent steps half of the time so
// that sums are aligned, carried and cancelled rather than mostly absorbed.
const std::array<operand_pair, 4096> operands = [] {
    std::array<operand_pair, 4096> pairs{};
    std::mt19937 engine(4242);
    for (auto& pair : pairs) {
        pair.a = engine();
        pair.b = engine();
        if (engine() & 1) {
            int e = static_cast<int>(pair.a >> 23 & 0xFF) + static_cast<int>(engine() % 49) - 24;
            e = e < 1 ? 1 : e > 255 ? 255 : e;
            pair.b = (pair.b & 0x807FFFFF) | static_cast<uint32_t>(e) << 23;
        }
    }
    return pairs;
}();

template <uint32_t (*op)(uint32_t, uint32_t)>
void binary(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(op(operands[i].a, operands[i].b));
        i = (i + 1) % operands.size();
    }
}

template <uint32_t (*op)(uint32_t)>
void unary(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(op(operands[i].a));
        i = (i + 1) % operands.size();
    }
}

}  // namespace

BENCHMARK(binary<float_add>)->Name("FADD");
BENCHMARK(binary<float_sub>)->Name("FSUB");
BENCHMARK(binary<float_mul>)->Name("FMUL");
BENCHMARK(unary<float_inv>)->Name("FINV");
BENCHMARK(unary<float_sqrt>)->Name("FSQRT");

BENCHMARK_MAIN();
