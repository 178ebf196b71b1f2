// The seed tables of FINV and FSQRT. Each seed depends on a few leading
// fraction bits only, so both tables are built once from the seed rules; a
// lookup gives what evaluating the rule per call would.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

// FINV: K is odd, from 0x401 to 0x7FF, and K / 1024 is the midpoint of an
// interval of significands 1/512 wide. The seed is 2^21 / K rounded to the
// nearest integer with halves up, 1025 to 2046.
constexpr uint32_t reciprocal_seed(uint32_t K) { return (((1u << 22) / K - (1u << 21) / K) & 0x3FF) | 0x400; }

// FSQRT: K' = K << p (K odd, 0x201 to 0x3FF, p the exponent's parity) puts the
// midpoint of the significand's interval at K' / 512. R is 4096 / sqrt(K' / 512)
// rounded to 12 bits, evaluated in host double precision in exactly this
// order. The table is built when the program starts, by the host's own square
// root and division.
inline uint32_t rsqrt_rounded(uint32_t K_shifted) {
    double midpoint = static_cast<double>(K_shifted) * 0.001953125;
    double reciprocal_root = 1.0 / std::sqrt(midpoint);
    return static_cast<uint32_t>(reciprocal_root * 4096.0 + 0.5);
}

// Y0, the 11-bit reciprocal square root seed: R truncated by one more bit.
constexpr uint32_t rsqrt_seed(uint32_t R) { return ((R >> 1) & 0x3FF) | 0x400; }

// Z0, the 21-bit square root seed: 2^31 / Y0 rounded with halves up, minus 1.
constexpr uint32_t sqrt_seed(uint32_t Y0) {
    return static_cast<uint32_t>(((1ull << 32) / Y0 - (1ull << 31) / Y0 - 1) & 0xFFFFF) | 0x100000;
}

// Indexed by the nine fraction bits 22..14, that is (K >> 1) & 0x1FF.
inline constexpr std::array<uint16_t, 512> reciprocal_seeds = [] {
    std::array<uint16_t, 512> table{};
    for (uint32_t j = 0; j < 512; ++j) table[j] = static_cast<uint16_t>(reciprocal_seed(0x401 + 2 * j));
    return table;
}();

struct sqrt_seed_pair {
    uint32_t y0;
    uint32_t z0;
};

// Indexed by the parity p and the eight fraction bits 22..15, (K >> 1) & 0xFF.
inline const std::array<std::array<sqrt_seed_pair, 256>, 2> sqrt_seeds = [] {
    std::array<std::array<sqrt_seed_pair, 256>, 2> table{};
    for (uint32_t p = 0; p < 2; ++p) {
        for (uint32_t j = 0; j < 256; ++j) {
            uint32_t y0 = rsqrt_seed(rsqrt_rounded((0x201 + 2 * j) << p));
            table[p][j] = {y0, sqrt_seed(y0)};
        }
    }
    return table;
}();
