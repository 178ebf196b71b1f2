#include "fpucheck/operands.h"

#include "fpucheck/mersenne_twister.h"

uint32_t operand_word(uint32_t random) {
    if ((random & 0x7F800000) == 0) return random & 0x80000000;
    return random;
}

operand_pair draw_pair() {
    uint32_t a = operand_word(mtrand());
    uint32_t b = operand_word(mtrand());
    return {a, b};
}
