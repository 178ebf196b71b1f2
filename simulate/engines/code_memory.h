// The memory that translated code lives in: one mapping of code_memory_size
// bytes, reserved at the first translation (a start-up maps nothing) and
// reused from its start whenever it fills. No page of it is ever writable
// and executable at once: the pages being written are made writable (and
// not executable) for the time of the writing, then executable again.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t code_memory_size = size_t{32} << 20;

// The mapping's first byte, reserved (without access) on the first call;
// null if the system refused it.
uint8_t* code_memory();

// [from, to) of code memory writable, not executable, until made executable again.
void make_writable(const uint8_t* from, const uint8_t* to);
void make_executable(const uint8_t* from, const uint8_t* to);
