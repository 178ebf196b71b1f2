// The formats of the instruction set (formats.def): the operands that each
// reads from the word, and its traits, derived from its row: whether it is a
// CALC function code, a branch, whether it ends a straight run of code, and
// whether it can raise a message.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

enum class format {
#define FORMAT(name, flow, writes, ...) name,
#include "isa/formats.def"
#undef FORMAT
};

// One operand of an instruction, named after the field it fills.
enum class operand : uint8_t {
    rs,            // register in bits 27..22
    rt,            // register in bits 21..16
    rd,            // register in bits 15..10
    imm,           // signed 16-bit immediate
    cimm,          // signed 6-bit compare constant in bits 21..16
    target,        // branch or JAL target: imm is the displacement from the next word
    offset_base,   // imm(rs) of LOAD and STORE
    shift_amount,  // 0..31: the group's function code and bits 1..0
};

enum class flow : uint8_t { next, branch, jump, input, dispatch };
enum class written : uint8_t { nothing, rt, rd, memory };

struct format_traits {
    flow control;
    written destination;
    std::array<operand, 3> operand_list;
    uint8_t operand_count;
};

namespace format_detail {
constexpr uint8_t count(std::initializer_list<operand> operands) {
    return static_cast<uint8_t>(operands.size());
}
using enum operand;
inline constexpr format_traits table[] = {
#define FORMAT(name, control, writes, ...) \
    {flow::control, written::writes, {__VA_ARGS__}, count({__VA_ARGS__})},
#include "isa/formats.def"
#undef FORMAT
};
}  // namespace format_detail

constexpr const format_traits& traits(format f) { return format_detail::table[static_cast<int>(f)]; }

// The operands of a format in assembly order; none for format::calc, which
// names no instruction of its own.
constexpr std::span<const operand> operand_list(format f) {
    return {traits(f).operand_list.data(), traits(f).operand_count};
}

// The formats of the CALC function codes: theirs are the instructions that
// write rd.
constexpr bool is_calc(format f) { return traits(f).destination == written::rd; }
constexpr bool is_branch(format f) { return traits(f).control == flow::branch; }
// An instruction of the format may go elsewhere than the next word: it ends
// a straight run of code.
constexpr bool changes_flow(format f) {
    return traits(f).control == flow::branch || traits(f).control == flow::jump;
}
// It may raise a message, which stops the run right after it.
constexpr bool may_raise_message(format f) { return traits(f).control == flow::input; }
