#include "isa/instruction_set.h"

#include <array>
#include <vector>

namespace {

constexpr operand immediate_operands[] = {operand::rt, operand::rs, operand::imm};
constexpr operand memory_operands[] = {operand::rt, operand::offset_base};
constexpr operand constant_branch_operands[] = {operand::rs, operand::cimm, operand::target};
constexpr operand register_branch_operands[] = {operand::rs, operand::rt, operand::target};
constexpr operand jump_link_operands[] = {operand::rt, operand::target};
constexpr operand jump_register_operands[] = {operand::rs, operand::imm};
constexpr operand three_register_operands[] = {operand::rd, operand::rs, operand::rt};
constexpr operand two_register_operands[] = {operand::rd, operand::rs};
constexpr operand destination_only_operands[] = {operand::rd};
constexpr operand shift_operands[] = {operand::rd, operand::rs, operand::shift_amount};

constexpr uint32_t field_bits(operand o) {
    switch (o) {
        case operand::rs: return 63u << 22;
        case operand::rt:
        case operand::cimm: return 63u << 16;
        case operand::rd: return 63u << 10;
        case operand::imm:
        case operand::target: return 0xFFFF;
        case operand::offset_base: return 63u << 22 | 0xFFFF;
        case operand::shift_amount: return 3;  // bits 4..2 belong to the function code
    }
    return 0;
}

constexpr uint32_t opcode_bits = 15u << 28;
constexpr uint32_t function_bits = 63u << 2;

constexpr bool is_calc(format layout) {
    switch (layout) {
        case format::three_register:
        case format::two_register:
        case format::destination_only:
        case format::shift: return true;
        default: return false;
    }
}

// A shift group's mnemonic is its first code's label without the digit
// ("SLL0" gives "SLL"); the other seven codes of the group share that form.
constexpr std::string_view group_mnemonic(std::string_view label) {
    return label.substr(0, label.size() - 1);
}
constexpr bool opens_group(std::string_view label) { return label.back() == '0'; }

std::vector<instruction_form> build_forms() {
    std::vector<instruction_form> forms;
#define OPCODE(code, mnemonic, name, form) \
    if (format::form != format::calc) forms.push_back({#mnemonic, code, 0, format::form});
#include "isa/opcodes.def"
#undef OPCODE
#define FUNCTION(code, mnemonic, name, form)                 \
    if (format::form != format::shift)                       \
        forms.push_back({#mnemonic, 1, code, format::form}); \
    else if (opens_group(#mnemonic))                         \
        forms.push_back({group_mnemonic(#mnemonic), 1, code, format::form});
#include "isa/functions.def"
#undef FUNCTION
    return forms;
}

// Built on first use, so that other start-up code may already ask.
const std::vector<instruction_form>& all_forms() {
    static const std::vector<instruction_form> forms = build_forms();
    return forms;
}

const instruction_form* find_by_code(unsigned op, unsigned fnct) {
    for (const auto& form : all_forms())
        if (form.op == op && form.fnct == fnct) return &form;
    return nullptr;
}

struct decode_tables {
    std::array<const instruction_form*, 16> by_opcode{};
    std::array<const instruction_form*, 64> by_function{};
};

decode_tables build_tables() {
    decode_tables t;
    for (unsigned op = 0; op < 16; ++op) t.by_opcode[op] = find_by_code(op, 0);
#define FUNCTION(code, mnemonic, name, form) \
    t.by_function[code] = find_by_code(1, format::form == format::shift ? code & ~7u : code);
#include "isa/functions.def"
#undef FUNCTION
    return t;
}

const decode_tables& tables() {
    static const decode_tables t = build_tables();
    return t;
}

}  // namespace

bool same_mnemonic(std::string_view written, std::string_view mnemonic) {
    if (written.size() != mnemonic.size()) return false;
    for (size_t i = 0; i < written.size(); ++i) {
        char c = written[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != mnemonic[i]) return false;
    }
    return true;
}

std::span<const operand> operand_list(format layout) {
    switch (layout) {
        case format::immediate: return immediate_operands;
        case format::calc: return {};
        case format::memory: return memory_operands;
        case format::constant_branch: return constant_branch_operands;
        case format::register_branch: return register_branch_operands;
        case format::jump_link: return jump_link_operands;
        case format::jump_register: return jump_register_operands;
        case format::three_register: return three_register_operands;
        case format::two_register: return two_register_operands;
        case format::destination_only: return destination_only_operands;
        case format::shift: return shift_operands;
    }
    return {};
}

uint32_t significant_bits(const instruction_form& form) {
    uint32_t bits = opcode_bits;
    if (is_calc(form.layout)) bits |= function_bits;
    for (operand o : operand_list(form.layout)) bits |= field_bits(o);
    return bits;
}

std::span<const instruction_form> instruction_forms() { return all_forms(); }

const instruction_form* find_form(std::string_view mnemonic) {
    for (const auto& form : all_forms())
        if (same_mnemonic(mnemonic, form.mnemonic)) return &form;
    return nullptr;
}

const instruction_form* form_of(uint32_t word) {
    if (op(word) == 1) return tables().by_function[fnct(word)];
    return tables().by_opcode[op(word)];
}

uint32_t base_word(const instruction_form& form) {
    if (is_calc(form.layout)) return encode_calc(form.fnct, 0, 0, 0);
    return encode_word(form.op, 0, 0, 0);
}
