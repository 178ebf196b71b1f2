#include "fpucheck/word_conversion.h"

#include <bit>

namespace {

constexpr uint32_t exponent_mask = 0x7F800000;
// Between the word's bias (128) and the double's (1023).
constexpr uint64_t exponent_offset = 1023 - 128;

}  // namespace

double ltod(uint32_t word) {
    if ((word & exponent_mask) == 0) return 0.0;
    uint64_t sign = word >> 31;
    uint64_t exponent = (word >> 23) & 0xFF;
    uint64_t fraction = word & 0x7FFFFF;
    return std::bit_cast<double>(sign << 63 | (exponent + exponent_offset) << 52 | fraction << 29);
}

uint32_t dtol(double d) {
    uint64_t bits = std::bit_cast<uint64_t>(d);
    // Adding one to the double's exponent field turns its 1023 bias into
    // 1024, whose bit 10 and bits 6 to 0 are the word's 128-biased exponent
    // for every double in the word's range.
    uint64_t raised_exponent = ((bits >> 52) & 0x7FF) + 1;
    uint32_t sign = static_cast<uint32_t>(bits >> 63);
    uint32_t exponent = static_cast<uint32_t>((raised_exponent >> 10 & 1) << 7 | (raised_exponent & 0x7F));
    uint32_t fraction = static_cast<uint32_t>(bits >> 29) & 0x7FFFFF;
    return sign << 31 | exponent << 23 | fraction;
}

double unorm(double a, double b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    return b > a ? b : a;
}
