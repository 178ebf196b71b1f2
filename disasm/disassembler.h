// One instruction word back into the assembler's syntax.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// The names to use for addresses: each address with the name of a label
// there (isa/symbol_map.h's labels_by_address).
using address_names = std::map<uint32_t, std::string_view>;

// How the instructions are spelled beyond the plain form.
struct listing_style {
    bool abi_names = false;  // registers by their ABI names (sp, lr, a1; isa/abi.h)
    bool aliases = false;    // the pseudo-instruction that stands for the word (RET, FBGE, ...)
};

// The instruction in assembler syntax as it stands at `address`: branch and
// JAL targets are absolute addresses, or the names of labels there when
// `names` are given, and so are the offsets of LOAD and STORE from r0. A word
// that no instruction reproduces exactly, because its function code is
// undefined or a bit its instruction ignores is set, is shown as `.word 0x...`
// with a note in a comment. Either way, assembling the text at `address`
// (with the labels defined) gives the word back.
std::string disassemble(uint32_t word, int64_t address, const address_names* names = nullptr,
                        listing_style style = {});

// "0x0000ABCD": a word as .word and .space write it.
std::string hex_word(uint32_t word);
