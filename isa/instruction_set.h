// The instruction set as the assembler and the disassembler see it: every
// mnemonic with its opcode, function code, format and effect, derived from
// opcodes.def and functions.def.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "isa/encoding.h"
#include "isa/formats.h"

struct instruction_form {
    std::string_view mnemonic;  // as written in assembly, upper case
    unsigned op;                // primary opcode
    unsigned fnct;              // function code of CALC forms (the first of a shift group)
    format layout;
    std::string_view effect;  // what it does, as the instruction set's manual says
};

// The bits of a word that an instruction of this form reads: the opcode, the
// function code of CALC forms and the fields of its operands. Every other bit
// is ignored by the machine.
uint32_t significant_bits(const instruction_form& form);

// Every assembly mnemonic: the primary opcodes other than CALC, then the CALC
// function codes, with each shift group of eight codes listed once (SLL, SRR).
std::span<const instruction_form> instruction_forms();

// True if `written` spells `mnemonic` (upper case) in any letter case.
bool same_mnemonic(std::string_view written, std::string_view mnemonic);

// The form named by a mnemonic in any letter case, or null.
const instruction_form* find_form(std::string_view mnemonic);

// The form of an instruction word, or null for a CALC word whose function
// code is undefined.
const instruction_form* form_of(uint32_t word);

// The word of a form with every operand field zero.
uint32_t base_word(const instruction_form& form);
