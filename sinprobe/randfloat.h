// Random arguments of a chosen binary magnitude.
#pragma once

// The float with exponent field e and a fraction of the low 23 bits of the
// product of the next two rand() results (32-bit, wrapping). For 0 < e < 256
// a positive number in [2^(e - 127), 2^(e - 126)).
float randfloat(int e);
