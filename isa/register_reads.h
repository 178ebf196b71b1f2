// Which registers an instruction word reads: the register operands of its
// format (formats.def) other than the one it writes, base registers
// included. A word with an undefined function code reads none.
#pragma once

#include <array>
#include <cstdint>

#include "isa/encoding.h"
#include "isa/formats.h"

namespace register_reads_detail {

enum : uint8_t { rs_field = 1, rt_field = 2, rd_field = 4 };

constexpr uint8_t fields_read(format f) {
    uint8_t fields = 0;
    for (operand o : operand_list(f)) {
        if (o == operand::rs || o == operand::offset_base) fields |= rs_field;
        if (o == operand::rt && traits(f).destination != written::rt) fields |= rt_field;
        if (o == operand::rd && traits(f).destination != written::rd) fields |= rd_field;
    }
    return fields;
}

constexpr std::array<uint8_t, opcode_count> by_opcode = [] {
    std::array<uint8_t, opcode_count> fields{};
#define OPCODE(code, mnemonic, name, form, effect) fields[code] = fields_read(format::form);
#include "isa/opcodes.def"
#undef OPCODE
    return fields;
}();

constexpr std::array<uint8_t, function_count> by_function = [] {
    std::array<uint8_t, function_count> fields{};
#define FUNCTION(code, mnemonic, name, form, effect) fields[code] = fields_read(format::form);
#include "isa/functions.def"
#undef FUNCTION
    return fields;
}();

}  // namespace register_reads_detail

// True when executing `word` reads register r.
constexpr bool reads_register(uint32_t word, unsigned r) {
    using namespace register_reads_detail;
    const uint8_t fields = op(word) == opcode::CALC ? by_function[fnct(word)] : by_opcode[op(word)];
    return ((fields & rs_field) && rs(word) == r) || ((fields & rt_field) && rt(word) == r) ||
           ((fields & rd_field) && rd(word) == r);
}
