// The registers of the calling convention as the code generator uses them
// (docs/abi.md): arguments a1 to a8, temporaries t0 to t22, saved s0 to s28,
// fp, sp and lr. t22 stays out of the allocator: the code generator's own
// scratch register, for far offsets, switch tables and calls through a
// pointer.
#pragma once

#include <string>

namespace target {

constexpr int zero = 0;
constexpr int first_argument = 1;  // a1: also the result
constexpr int argument_registers = 8;
constexpr int first_temporary = 9;  // t0
constexpr int scratch = 31;         // t22
constexpr int first_saved = 32;     // s0
constexpr int last_saved = 60;      // s28
constexpr int frame_pointer = 61;
constexpr int stack_pointer = 62;
constexpr int link = 63;
constexpr int register_count = 64;

// Changed by a call: a1 to a8, t0 to t22 and lr.
constexpr bool caller_saved(int r) { return (r >= 1 && r <= 31) || r == link; }
constexpr bool callee_saved(int r) { return r >= first_saved && r <= last_saved; }
// What the allocator may hand out.
constexpr bool allocatable(int r) { return r >= 1 && r <= last_saved && r != scratch; }

// As the assembly names it.
std::string register_name(int r);

}  // namespace target
