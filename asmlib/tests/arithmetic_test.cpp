// The integer routines against the host's arithmetic, on the boundaries that
// matter: 0, +-1, the most negative and the largest numbers, powers of two,
// division by zero; and the cost each one's comment states.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "asmlib/tests/library_program.h"

namespace {

using pairs = std::vector<std::pair<uint32_t, uint32_t>>;

const uint32_t boundaries[] = {0,          1,          2,          3,          7,          10,
                               0xFFFFFFFF, 0xFFFFFFFE, 0x80000000, 0x7FFFFFFF, 0x80000001, 0x00010000,
                               0x0000FFFF, 0x40000000, 0x12345678, 0xDEADBEEF, 1000000007, 0xFFFF0000};

// Every pair of the boundaries, and random pairs.
pairs operand_pairs() {
    pairs all;
    for (uint32_t a : boundaries)
        for (uint32_t b : boundaries) all.emplace_back(a, b);
    std::mt19937 random(31);
    for (int i = 0; i < 200; ++i) all.emplace_back(random() >> (random() % 32), random() >> (random() % 32));
    return all;
}

struct results {
    uint32_t first;
    std::optional<uint32_t> second;  // for the routines that give two
};

std::string hex_line(uint32_t a, uint32_t b) {
    char text[32];
    std::snprintf(text, sizeof text, "%08X %08X\n", a, b);
    return text;
}

// RISC-V's DIV, REM, DIVU and REMU.
results div_of(int32_t a, int32_t b) {
    if (b == 0) return {0xFFFFFFFF, static_cast<uint32_t>(a)};
    if (a == INT32_MIN && b == -1) return {static_cast<uint32_t>(INT32_MIN), 0};
    return {static_cast<uint32_t>(a / b), static_cast<uint32_t>(a % b)};
}
results divu_of(uint32_t a, uint32_t b) {
    if (b == 0) return {0xFFFFFFFF, a};
    return {a / b, a % b};
}

// Runs `routine` over `inputs` and holds each line against `expected`.
template <typename F>
void expect_results(const std::string& routine, const pairs& inputs, F expected) {
    SCOPED_TRACE(routine);
    const library_run run = run_library_program(calls_of(routine, inputs));
    size_t at = 0;
    for (auto [a, b] : inputs) {
        const size_t end = run.out.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "no line for " << a << ", " << b;
        const std::string line = run.out.substr(at, end + 1 - at);
        at = end + 1;
        const results r = expected(a, b);
        if (r.second)
            EXPECT_EQ(line, hex_line(r.first, *r.second)) << std::hex << a << ", " << b;
        else
            EXPECT_EQ(line.substr(0, 8), hex_line(r.first, 0).substr(0, 8)) << std::hex << a << ", " << b;
    }
    EXPECT_EQ(run.out.substr(at), "00100000") << "sp after the calls";
}

TEST(Arithmetic, EachRoutineGivesTheHostsResult) {
    const pairs inputs = operand_pairs();
    const auto s = [](uint32_t v) { return static_cast<int32_t>(v); };
    expect_results("mul", inputs, [](uint32_t a, uint32_t b) { return results{a * b, {}}; });
    expect_results("mulh", inputs, [&](uint32_t a, uint32_t b) {
        return results{static_cast<uint32_t>((int64_t{s(a)} * s(b)) >> 32), {}};
    });
    expect_results("divu", inputs, [](uint32_t a, uint32_t b) { return divu_of(a, b); });
    expect_results("remu", inputs, [](uint32_t a, uint32_t b) {
        const results r = divu_of(a, b);
        return results{*r.second, r.first};
    });
    expect_results("div", inputs, [&](uint32_t a, uint32_t b) { return div_of(s(a), s(b)); });
    expect_results("rem", inputs, [&](uint32_t a, uint32_t b) {
        const results r = div_of(s(a), s(b));
        return results{*r.second, r.first};
    });
}

TEST(Shifts, EachAmountOfEachShift) {
    pairs inputs;
    for (uint32_t value : {0x80000001u, 0xFFFFFFFFu, 0x12345678u, 1u, 0u})
        for (uint32_t amount = 0; amount < 34; ++amount) inputs.emplace_back(value, amount);
    inputs.emplace_back(0x80000000u, 0xFFFFFFE1u);  // only the low five bits count: 1
    expect_results("sllv", inputs, [](uint32_t a, uint32_t n) { return results{a << (n & 31), {}}; });
    expect_results("srlv", inputs, [](uint32_t a, uint32_t n) { return results{a >> (n & 31), {}}; });
    expect_results("srav", inputs, [](uint32_t a, uint32_t n) {
        return results{static_cast<uint32_t>(static_cast<int32_t>(a) >> (n & 31)), {}};
    });
}

// The worst cases that the routines' comments state, to the instruction.
TEST(Arithmetic, CostsAreTheStatedWorstCases) {
    const struct {
        const char* routine;
        uint32_t a, b;
        uint64_t cost;
    } cases[] = {
        {"mul", 0xFFFFFFFF, 0xFFFFFFFF, 264},
        {"mulh", 0xFFFFFFFF, 0xFFFFFFFF, 527},
        {"divu", 0xFFFFFFFF, 1, 392},
        {"remu", 0xFFFFFFFF, 1, 404},
        {"div", 0x80000001, 1, 413},
        {"rem", 0x80000001, 1, 425},
        {"sllv", 1, 31, 21},
        {"srlv", 0xFFFFFFFF, 31, 30},
        {"srav", 0xFFFFFFFF, 31, 21},
    };
    for (const auto& c : cases) EXPECT_EQ(cost_of(c.routine, c.a, c.b), c.cost) << c.routine;
}

}  // namespace
