#include "assemble/pseudo_instructions.h"

#include "isa/instruction_set.h"
#include "isa/instruction_words.h"

namespace {

// clang-format off
constexpr pseudo_instruction table[] = {
    {"NOP",   "",          "ADDI r0, r0, 0"},
    {"MOV",   "rd, rs",    "ADDI rd, rs, 0"},
    {"LI",    "rd, value", ""},
    {"FLI",   "rd, x",     ""},
    {"NOT",   "rd, rs",    "XNOR rd, rs, r0"},
    {"NEG",   "rd, rs",    "SUB rd, r0, rs"},
    {"B",     "target",    "BE r0, r0, target"},
    {"CALL",  "target",    "JAL r63, target"},
    {"RET",   "",          "JR r63, 0"},
    {"HALT",  "",          "BE r0, r0, ."},
    {"BREAK", "",          ".word 0x10000014"},
};
// clang-format on

constexpr bool fits_16_bits(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

}  // namespace

std::span<const pseudo_instruction> pseudo_instructions() { return table; }

const pseudo_instruction* find_pseudo_instruction(std::string_view mnemonic) {
    for (const auto& pseudo : table)
        if (same_mnemonic(mnemonic, pseudo.mnemonic)) return &pseudo;
    return nullptr;
}

std::vector<uint32_t> load_immediate(unsigned rd, uint32_t value) {
    const int32_t v = static_cast<int32_t>(value);
    if (fits_16_bits(v)) return {encode::addi(rd, 0, v)};
    const unsigned k = static_cast<unsigned>(__builtin_ctz(value));
    if (fits_16_bits(v >> k)) return {encode::addi(rd, 0, v >> k), encode::sll(rd, rd, k)};
    if (v >= 2 * INT16_MIN && v <= 2 * INT16_MAX) {
        const int32_t first = v > 0 ? INT16_MAX : INT16_MIN;
        return {encode::addi(rd, 0, first), encode::addi(rd, rd, v - first)};
    }
    return load_immediate_fixed(rd, value);
}

std::vector<uint32_t> load_immediate_fixed(unsigned rd, uint32_t value) {
    const int32_t low = static_cast<int16_t>(value & 0xFFFF);
    // SLL drops what lies above bit 15 of the high half, so high may wrap.
    const int32_t high = static_cast<int16_t>((value - static_cast<uint32_t>(low)) >> 16);
    return {encode::addi(rd, 0, high), encode::sll(rd, rd, 16), encode::addi(rd, rd, low)};
}
