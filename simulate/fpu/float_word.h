// The float word of the floating-point unit and the two steps that every one
// of its instructions shares: taking an operand apart and putting a result
// together.
//
//   bit 31 sign   bits 30..23 exponent, excess 128   bits 22..0 fraction
//
// A word with exponent e != 0 is worth (-1)^sign * (1 + fraction/2^23) * 2^(e-128).
// Exponent 0 means zero; 255 is an ordinary exponent (no infinities, no NaNs).
// The unit truncates and never rounds, and every zero it produces is +0.
#pragma once

#include <bit>
#include <cstdint>

// An operand taken apart. An instruction may overwrite exp and mant with its
// working exponent and significand.
struct float_fields {
    uint32_t sign;  // 0 or 1
    uint32_t exp;   // exponent field, 0 to 255
    uint32_t mant;  // significand: the fraction, plus the hidden one (bit 23) when exp != 0
};

constexpr uint32_t float_sign_bit = 0x80000000;
constexpr uint32_t hidden_one = 0x800000;

constexpr float_fields float_unpack(uint32_t word) {
    uint32_t fraction = word & 0x7FFFFF;
    return {word >> 31, word >> 23 & 0xFF, (word & 0x7F800000) != 0 ? fraction | hidden_one : fraction};
}

// The result word for working exponent E and working significand W < 2^25.
// E is the exponent field the result gets when W's leading one stands at bit
// 23; W is normalised so that its top 24 bits are kept, the rest is dropped.
// Zero, overflow and underflow all give +0: there is no saturation and no
// gradual underflow.
constexpr uint32_t float_pack(unsigned sign, int E, uint32_t W) {
    // i: distance of W's leading one below bit 24, 25 when W is 0.
    int i = std::countl_zero(W) - 7;
    if (i == 25 || E - i < 0 || E - i > 254) return 0;
    return sign << 31 | static_cast<uint32_t>(E - i + 1) << 23 | ((W << i) >> 1 & 0x7FFFFF);
}
