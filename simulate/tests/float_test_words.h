// Helpers for the floating-point unit tests: words printed in hex, and a
// repeatable source of operand words of every kind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "simulate/fpu/float_word.h"

inline std::string hex(uint32_t word) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", word);
    return text;
}

// The unit never produces -0 nor a word with exponent 0 and a fraction.
inline bool is_unit_result(uint32_t word) { return word == 0 || (word & 0x7F800000) != 0; }

// Pseudo-random float words from a fixed seed: every exponent, signed zeros
// and exponent-0 fractions included, and partners whose exponent lies close
// enough for sums to carry and differences to cancel.
class float_word_source {
public:
    uint32_t word() {
        uint32_t w = engine_();
        switch (engine_() % 8) {
            case 0: return w & float_sign_bit;  // +0 or -0
            case 1: return w & 0x807FFFFF;      // exponent 0, any fraction
            default: return w;
        }
    }

    uint32_t partner(uint32_t w) {
        switch (engine_() % 8) {
            case 0: return w ^ (engine_() & float_sign_bit);  // equal magnitude
            case 1:
            case 2:
            case 3: {
                int e = static_cast<int>(w >> 23 & 0xFF) + static_cast<int>(engine_() % 51) - 25;
                e = e < 0 ? 0 : e > 255 ? 255 : e;
                return (engine_() & 0x807FFFFF) | static_cast<uint32_t>(e) << 23;
            }
            default: return word();
        }
    }

private:
    std::mt19937 engine_{20240601};
};
