#include "simulate/core/host_float.h"

#include <cstdint>

void set_host_float_mode() {
#if defined(__x86_64__) || defined(__i386__)
    // Control word: precision control 11 (64-bit significand), rounding
    // control 00 (nearest), exception masks 0 to 5 set.
    const uint16_t x87_control = 0x037F;
    asm volatile("fldcw %0" : : "m"(x87_control));
    // MXCSR: all six exception masks set, round to nearest, no flush to zero.
    const uint32_t sse_control = 0x1F80;
    asm volatile("ldmxcsr %0" : : "m"(sse_control));
#endif
}
