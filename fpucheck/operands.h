// Random operand words for the adder test.
#pragma once

#include <cstdint>

// A random word as an operand: a word with exponent 0 becomes the signed zero
// of its sign, every other word stays as it is. Every exponent, 255 included,
// is drawn with the same probability.
uint32_t operand_word(uint32_t random);

struct operand_pair {
    uint32_t a;  // left operand
    uint32_t b;  // right operand
};

// The next pair from the generator: a from the first output, b from the second.
operand_pair draw_pair();
