#include "assemble/pseudo_instructions.h"

#include "isa/abi.h"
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
    {"BGT",   "rs, rt, target",   "BL rt, rs, target"},
    {"BLE",   "rs, rt, target",   "BGE rt, rs, target"},
    {"BGTI",  "rs, cimm, target", "BGEI rs, cimm + 1, target"},
    {"BLEI",  "rs, cimm, target", "BLI rs, cimm + 1, target"},
    {"FBGT",  "rs, rt, target",   "FBL rt, rs, target"},
    {"FBGE",  "rs, rt, target",   "FBLE rs, rt, target"},
    {"CALL",  "target",    "JAL lr, target"},
    {"RET",   "",          "JR lr, 0"},
    {"ENTER", "",          "ADDI sp, sp, -2\nSTORE lr, 1(sp)\nSTORE fp, 0(sp)\nADDI fp, sp, 0"},
    {"LEAVE", "",          "LOAD lr, 1(fp)\nADDI sp, fp, 2\nLOAD fp, 0(fp)"},
    {"PUSH",  "r, ...",    ""},
    {"POP",   "r, ...",    ""},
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

std::vector<uint32_t> push_registers(std::span<const unsigned> registers) {
    const int n = static_cast<int>(registers.size());
    std::vector<uint32_t> words = {encode::addi(stack_pointer, stack_pointer, -n)};
    for (int i = 0; i < n; ++i) words.push_back(encode::store(registers[i], n - 1 - i, stack_pointer));
    return words;
}

std::vector<uint32_t> pop_registers(std::span<const unsigned> registers) {
    const int n = static_cast<int>(registers.size());
    std::vector<uint32_t> words;
    for (int i = 0; i < n; ++i) words.push_back(encode::load(registers[i], n - 1 - i, stack_pointer));
    words.push_back(encode::addi(stack_pointer, stack_pointer, n));
    return words;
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
