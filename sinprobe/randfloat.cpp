#include "sinprobe/randfloat.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

float randfloat(int e) {
    const uint32_t first = static_cast<uint32_t>(std::rand());
    const uint32_t second = static_cast<uint32_t>(std::rand());
    const uint32_t fraction = (first * second) & 0x7FFFFF;
    return std::bit_cast<float>(static_cast<uint32_t>(e) * (1u << 23) | fraction);
}
