// What the debug console prints about a register, a memory word and the
// instruction at pc: hex, the integer and the float word's value, with the
// labels of the image's symbol map.
#pragma once

#include <cstdint>
#include <string>

// The value of `word` as a float word ("1.5", "-0.25"); words with an
// exponent field of 0 are zero to the floating-point unit.
std::string float_word_value(uint32_t word);

// "r5 = 0x0000ABCD  signed 43981  float 2.4e-41"
std::string register_line(int r, uint32_t value);

// "45 (counts): 0x00000003  float 1.1e-38"
std::string memory_line(uint32_t address, uint32_t word);

// "=> 12 (loop): 0x0041FFFF  ADDI  r1, r1, -1": the instruction about to run.
std::string position_line(uint32_t pc, uint32_t word);
