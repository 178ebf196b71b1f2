#include "disasm/disassembler.h"

#include <cstdio>

#include "isa/instruction_set.h"

namespace {

std::string reg(unsigned number) { return "r" + std::to_string(number); }

// An absolute address: the name of a label there, or the number.
std::string address_text(int64_t address, const address_names* names) {
    if (names && address >= 0 && address <= UINT32_MAX)
        if (auto it = names->find(static_cast<uint32_t>(address)); it != names->end())
            return std::string(it->second);
    return std::to_string(address);
}

std::string operand_text(operand kind, uint32_t word, int64_t address, const address_names* names) {
    switch (kind) {
        case operand::rs: return reg(rs(word));
        case operand::rt: return reg(rt(word));
        case operand::rd: return reg(rd(word));
        case operand::imm: return std::to_string(imm(word));
        case operand::cimm: return std::to_string(cimm(word));
        case operand::target: return address_text(relative_target(address, imm(word)), names);
        case operand::offset_base:
            // An offset from r0 is an address.
            return (rs(word) == 0 ? address_text(imm(word), names) : std::to_string(imm(word))) + "(" +
                   reg(rs(word)) + ")";
        case operand::shift_amount: return std::to_string(shamt(word));
    }
    return "";
}

// The instruction from the fields its form reads; in a listing the mnemonic
// is padded so that the operands line up.
std::string instruction_text(const instruction_form& form, uint32_t word, int64_t address, bool padded,
                             const address_names* names) {
    std::string text(form.mnemonic);
    text.resize(padded ? 6 : text.size() + 1, ' ');
    bool first = true;
    for (operand kind : operand_list(form.layout)) {
        text += (first ? "" : ", ") + operand_text(kind, word, address, names);
        first = false;
    }
    return text;
}

}  // namespace

std::string hex_word(uint32_t word) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", word);
    return text;
}

std::string disassemble(uint32_t word, int64_t address, const address_names* names) {
    const instruction_form* form = form_of(word);
    if (!form) return ".word " + hex_word(word) + "  ; undefined function code " + std::to_string(fnct(word));
    uint32_t ignored = word & ~significant_bits(*form);
    if (ignored)
        return ".word " + hex_word(word) + "  ; " + instruction_text(*form, word, address, false, names) +
               " with ignored bits " + hex_word(ignored);
    return instruction_text(*form, word, address, true, names);
}
