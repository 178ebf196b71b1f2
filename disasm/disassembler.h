// One instruction word back into the assembler's syntax.
#pragma once

#include <cstdint>
#include <string>

// The instruction in assembler syntax as it stands at `address`: branch and
// JAL targets are absolute addresses. A word that no instruction reproduces
// exactly, because its function code is undefined or a bit its instruction
// ignores is set, is shown as `.word 0x...` with a note in a comment. Either
// way, assembling the text at `address` gives the word back.
std::string disassemble(uint32_t word, int64_t address);
