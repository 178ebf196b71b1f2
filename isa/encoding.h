// The fields of the processor's 32-bit instruction word (fields.def), decoded
// and encoded in one place, and the facts that follow from them: the sizes of
// the dispatch tables and of the register file, and where a relative target
// counts from.
#pragma once

#include <cstdint>

#include "isa/codes.h"

struct word_field {
    unsigned shift, width;

    constexpr uint32_t ones() const { return (1u << width) - 1; }
    constexpr uint32_t mask() const { return ones() << shift; }
    constexpr uint32_t unsigned_value(uint32_t word) const { return (word >> shift) & ones(); }
    constexpr int32_t signed_value(uint32_t word) const {
        return static_cast<int32_t>(word << (32 - shift - width)) >> (32 - width);
    }
    // `value` in the field's place, cut to its width.
    constexpr uint32_t place(uint32_t value) const { return (value & ones()) << shift; }
};

namespace word_fields {
#define FIELD(name, low, width, sign) constexpr word_field name{low, width};
#include "isa/fields.def"
#undef FIELD
}  // namespace word_fields

// op(word), rs(word), ... imm(word) and cimm(word) sign-extended.
#define FIELD_unsigned(name) \
    constexpr unsigned name(uint32_t word) { return word_fields::name.unsigned_value(word); }
#define FIELD_signed(name) \
    constexpr int32_t name(uint32_t word) { return word_fields::name.signed_value(word); }
#define FIELD(name, low, width, sign) FIELD_##sign(name)
#include "isa/fields.def"
#undef FIELD
#undef FIELD_signed
#undef FIELD_unsigned

constexpr unsigned opcode_count = 1u << word_fields::op.width;      // op_behavior, op_label
constexpr unsigned function_count = 1u << word_fields::fnct.width;  // fnct_behavior, fnct_label
constexpr unsigned register_count = 1u << word_fields::rd.width;

// A branch's or JAL's displacement counts from the word after it: the
// machine's addresses wrap (uint32_t), the tools' do not (int64_t).
template <typename address_type>
constexpr address_type relative_target(address_type address, int32_t displacement) {
    return address + 1 + static_cast<address_type>(displacement);
}
constexpr int64_t displacement_to(int64_t target, int64_t address) { return target - (address + 1); }

// Building words: every field cut to its width.
constexpr uint32_t encode_word(unsigned code, unsigned source, unsigned target, int32_t immediate) {
    namespace f = word_fields;
    return f::op.place(code) | f::rs.place(source) | f::rt.place(target) |
           f::imm.place(static_cast<uint32_t>(immediate));
}
// A CALC word; `low_bits` completes a shift amount (the shift groups).
constexpr uint32_t encode_calc(unsigned function, unsigned destination, unsigned source, unsigned second,
                               unsigned low_bits = 0) {
    namespace f = word_fields;
    return f::op.place(opcode::CALC) | f::rs.place(source) | f::rt.place(second) | f::rd.place(destination) |
           f::fnct.place(function) | f::shamt_low.place(low_bits);
}
