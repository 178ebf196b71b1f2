// The host's floating-point setting, made explicit at process start.
#pragma once

// x87 arithmetic in extended precision (64-bit significand), round to
// nearest, all exceptions masked; SSE arithmetic round to nearest with all
// exceptions masked. `long double` computations depend on the first.
void set_host_float_mode();
