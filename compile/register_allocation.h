// The register allocator: virtual registers onto the machine's, by graph
// colouring with coalescing of copies (Appel and George's iterated
// register coalescing). A value live across a call gets a saved register;
// one that finds no register is kept in a frame slot instead.
#pragma once

#include "compile/intermediate.h"

// Rewrites `f` onto machine registers: every virtual register replaced,
// copies between the same register gone, spilled values loaded and stored
// through new frame slots, and `saved_registers` filled.
void allocate_registers(function_code& f);

// Removes instructions whose results nothing reads and that have no other
// effect.
void remove_dead_code(function_code& f);

// The registers an instruction reads and writes.
void instruction_registers(const instruction& i, std::vector<int>& uses, std::vector<int>& defs);
