#include "simulate/transcendental/scaling.h"

#include <bit>

float pow_2(uint32_t value, int k) {
    return std::bit_cast<float>(value + static_cast<uint32_t>(k) * (1u << 23));
}

float sub_2pi(float x) {
    const float twice = 2.0f * x;
    const uint32_t exponent = (std::bit_cast<uint32_t>(twice) >> 23) & 0xFF;
    if (exponent <= 129) return x;
    // Exponent field E - 1 (that of x) with the fraction 0x490FDB of single pi.
    const float turns = std::bit_cast<float>(exponent * (1u << 23) - 0x36F025);
    return x - turns;
}
