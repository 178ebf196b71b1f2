// The angles of the folds, as host doubles.
#pragma once

#include <bit>
#include <cstdint>

constexpr double pi = 3.141592653589793;
constexpr double two_pi = 6.283185307179586;
constexpr double half_pi = 1.5707963267948966;
constexpr double quarter_pi = 0.7853981633974483;

static_assert(std::bit_cast<uint64_t>(pi) == 0x400921FB54442D18);
static_assert(std::bit_cast<uint64_t>(two_pi) == 0x401921FB54442D18);
static_assert(std::bit_cast<uint64_t>(half_pi) == 0x3FF921FB54442D18);
static_assert(std::bit_cast<uint64_t>(quarter_pi) == 0x3FE921FB54442D18);
