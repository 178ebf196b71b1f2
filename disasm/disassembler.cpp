#include "disasm/disassembler.h"

#include <cstdio>
#include <optional>

#include "isa/abi.h"
#include "isa/codes.h"
#include "isa/instruction_set.h"
#include "isa/instruction_words.h"

namespace {

// One word's text in one style.
class word_text {
public:
    word_text(uint32_t word, int64_t address, const address_names* names, listing_style style)
        : word_(word), address_(address), names_(names), style_(style) {}

    std::string reg(unsigned number) const {
        return style_.abi_names ? abi_name(number) : "r" + std::to_string(number);
    }

    // An absolute address: the name of a label there, or the number.
    std::string address_text(int64_t address) const {
        if (names_ && address >= 0 && address <= UINT32_MAX)
            if (auto it = names_->find(static_cast<uint32_t>(address)); it != names_->end())
                return std::string(it->second);
        return std::to_string(address);
    }

    std::string operand_text(operand kind) const {
        switch (kind) {
            case operand::rs: return reg(rs(word_));
            case operand::rt: return reg(rt(word_));
            case operand::rd: return reg(rd(word_));
            case operand::imm: return std::to_string(imm(word_));
            case operand::cimm: return std::to_string(cimm(word_));
            case operand::target: return address_text(relative_target(address_, imm(word_)));
            case operand::offset_base:
                // An offset from r0 is an address.
                return (rs(word_) == 0 ? address_text(imm(word_)) : std::to_string(imm(word_))) + "(" +
                       reg(rs(word_)) + ")";
            case operand::shift_amount: return std::to_string(shamt(word_));
        }
        return "";
    }

    // The instruction from the fields its form reads; in a listing the
    // mnemonic is padded so that the operands line up.
    std::string instruction(std::string_view mnemonic, std::span<const operand> operands,
                            bool padded = true) const {
        std::string text(mnemonic);
        if (operands.empty()) return text;
        text.resize(padded ? 6 : text.size() + 1, ' ');
        bool first = true;
        for (operand kind : operands) {
            text += (first ? "" : ", ") + operand_text(kind);
            first = false;
        }
        return text;
    }

    // The pseudo-instruction that assembles to exactly this word, if one does.
    std::optional<std::string> alias() const {
        using o = operand;
        static constexpr operand moved[] = {o::rt, o::rs}, target[] = {o::target},
                                 branch[] = {o::rs, o::rt, o::target}, unary[] = {o::rd, o::rs},
                                 negated[] = {o::rd, o::rt};
        const unsigned code = op(word_);
        const bool calc = code == opcode::CALC;
        if (word_ == encode::no_op) return "NOP";
        if (word_ == encode::undefined_function) return "BREAK";
        if (code == opcode::ADDI && imm(word_) == 0) return instruction("MOV", moved);
        if (code == opcode::BE && rs(word_) == 0 && rt(word_) == 0)
            return imm(word_) == -1 ? "HALT" : instruction("B", target);
        if (code == opcode::JAL && rt(word_) == link_register) return instruction("CALL", target);
        if (code == opcode::JR && rs(word_) == link_register && imm(word_) == 0) return "RET";
        if (code == opcode::FBLE) return instruction("FBGE", branch);
        if (calc && fnct(word_) == function_code::XNOR && rt(word_) == 0) return instruction("NOT", unary);
        if (calc && fnct(word_) == function_code::SUB && rs(word_) == 0) return instruction("NEG", negated);
        return std::nullopt;
    }

private:
    uint32_t word_;
    int64_t address_;
    const address_names* names_;
    listing_style style_;
};

}  // namespace

std::string hex_word(uint32_t word) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", word);
    return text;
}

std::string disassemble(uint32_t word, int64_t address, const address_names* names, listing_style style) {
    const word_text text(word, address, names, style);
    const instruction_form* form = form_of(word);
    const uint32_t ignored = form ? word & ~significant_bits(*form) : 0;
    if (style.aliases && !ignored)
        if (auto alias = text.alias()) return *alias;
    if (!form) return ".word " + hex_word(word) + "  ; undefined function code " + std::to_string(fnct(word));
    const auto operands = operand_list(form->layout);
    if (ignored)
        return ".word " + hex_word(word) + "  ; " + text.instruction(form->mnemonic, operands, false) +
               " with ignored bits " + hex_word(ignored);
    return text.instruction(form->mnemonic, operands);
}
