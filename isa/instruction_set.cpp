#include "isa/instruction_set.h"

#include <array>
#include <vector>

namespace {

constexpr uint32_t field_bits(operand o) {
    namespace f = word_fields;
    switch (o) {
        case operand::rs: return f::rs.mask();
        case operand::rt: return f::rt.mask();
        case operand::cimm: return f::cimm.mask();
        case operand::rd: return f::rd.mask();
        case operand::imm:
        case operand::target: return f::imm.mask();
        case operand::offset_base: return f::rs.mask() | f::imm.mask();
        case operand::shift_amount: return f::shamt_low.mask();  // the rest belongs to the function code
    }
    return 0;
}

std::vector<instruction_form> build_forms() {
    std::vector<instruction_form> forms;
#define OPCODE(code, mnemonic, name, form, effect) \
    if (format::form != format::calc) forms.push_back({#mnemonic, code, 0, format::form, effect});
#include "isa/opcodes.def"
#undef OPCODE
#define FUNCTION(code, mnemonic, name, form, effect) \
    forms.push_back({#mnemonic, 1, code, format::form, effect});
#define SHIFT_GROUP(code, mnemonic, name, effect) \
    forms.push_back({#mnemonic, 1, code, format::shift, effect});
#include "isa/functions.def"
#undef SHIFT_GROUP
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
    std::array<const instruction_form*, opcode_count> by_opcode{};
    std::array<const instruction_form*, function_count> by_function{};
};

decode_tables build_tables() {
    decode_tables t;
    for (unsigned op = 0; op < opcode_count; ++op) t.by_opcode[op] = find_by_code(op, 0);
        // A shift group's eight codes share the form of its first.
#define FUNCTION(code, mnemonic, name, form, effect) t.by_function[code] = find_by_code(opcode::CALC, code);
#define SHIFT_GROUP(code, mnemonic, name, effect) \
    for (unsigned k = 0; k < 8; ++k) t.by_function[code + k] = find_by_code(opcode::CALC, code);
#include "isa/functions.def"
#undef SHIFT_GROUP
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

uint32_t significant_bits(const instruction_form& form) {
    uint32_t bits = word_fields::op.mask();
    if (is_calc(form.layout)) bits |= word_fields::fnct.mask();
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
    if (op(word) == opcode::CALC) return tables().by_function[fnct(word)];
    return tables().by_opcode[op(word)];
}

uint32_t base_word(const instruction_form& form) {
    if (is_calc(form.layout)) return encode_calc(form.fnct, 0, 0, 0);
    return encode_word(form.op, 0, 0, 0);
}
