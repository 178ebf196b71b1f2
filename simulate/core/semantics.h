// What each instruction does, written once, as a function of its decoded
// fields. The handlers of the dispatch tables decode `inst` and call these;
// the block engine decodes a word once and calls them every time it runs it.
//
// None of them reads pc, dpc or inst: the two that need their own address
// (JAL's link, the jump targets) get it as an argument, and the control flow
// is the caller's (a branch says whether it is taken, JR where it goes).
#pragma once

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "isa/encoding.h"
#include "simulate/core/flagged_words.h"
#include "simulate/core/statistics.h"
#include "simulate/core/write_file.h"
#include "simulate/fpu/float_unit.h"
#include "simulate/machine.h"
#include "simulate/transcendental/sin_cos_atan.h"

// The fields of an instruction word, taken apart once (isa/encoding.h).
struct instruction_fields {
    uint8_t rs, rt, rd, shamt;
    int16_t imm;
    int8_t cimm;
};

constexpr instruction_fields decode_fields(uint32_t word) {
    return {static_cast<uint8_t>(rs(word)),  static_cast<uint8_t>(rt(word)),
            static_cast<uint8_t>(rd(word)),  static_cast<uint8_t>(shamt(word)),
            static_cast<int16_t>(imm(word)), static_cast<int8_t>(cimm(word))};
}

// Where a taken branch or a JAL at `address` goes.
constexpr uint32_t jump_target(uint32_t address, const instruction_fields& f) {
    return relative_target(address, f.imm);
}

namespace semantics {

using fields = instruction_fields;

inline int32_t signed_value(unsigned r) { return static_cast<int32_t>(reg[r]); }
inline uint32_t data_address(const fields& f) { return (reg[f.rs] + f.imm) & address_mask; }

inline void addi(const fields& f) { reg[f.rt] = reg[f.rs] + f.imm; }

inline void load(const fields& f) {
    uint32_t w = data_address(f);
    reg[f.rt] = mem[w];
    load_cache_lookup(w);
}

// True when the word written is flagged (decoded code, a watched word): the
// block engine then leaves its block after this instruction.
inline bool store(const fields& f) {
    uint32_t w = data_address(f);
    mem[w] = reg[f.rt];
    store_cache_record(w);
    if (word_flags[w] == 0) [[likely]]
        return false;
    flagged_word_written(w);
    return true;
}

// The conditions of the branches: true when taken.
inline bool bei(const fields& f) { return signed_value(f.rs) == f.cimm; }
inline bool bnei(const fields& f) { return signed_value(f.rs) != f.cimm; }
inline bool bli(const fields& f) { return signed_value(f.rs) < f.cimm; }
inline bool bgei(const fields& f) { return signed_value(f.rs) >= f.cimm; }
inline bool be(const fields& f) { return reg[f.rs] == reg[f.rt]; }
inline bool bne(const fields& f) { return reg[f.rs] != reg[f.rt]; }
inline bool bl(const fields& f) { return signed_value(f.rs) < signed_value(f.rt); }
inline bool bge(const fields& f) { return signed_value(f.rs) >= signed_value(f.rt); }
inline bool fbl(const fields& f) { return float_word_less(reg[f.rs], reg[f.rt]); }
inline bool fbge(const fields& f) { return !float_word_less(reg[f.rs], reg[f.rt]); }

// JAL at `address` links the word after it; it always jumps to jump_target.
constexpr uint32_t jal_link(uint32_t address) { return address + 1; }
inline void jal(const fields& f, uint32_t address) { reg[f.rt] = jal_link(address); }
// JR's target, an absolute address.
inline uint32_t jr(const fields& f) { return reg[f.rs] + f.imm; }

// The condition of every branch, by opcode; null for the other opcodes.
using branch_condition = bool (*)(const fields&);
constexpr std::array<branch_condition, opcode_count> branch_conditions = [] {
    std::array<branch_condition, opcode_count> conditions{};
#define CONDITION_constant_branch(code, name) conditions[code] = name;
#define CONDITION_register_branch CONDITION_constant_branch
#define CONDITION_immediate(code, name)
#define CONDITION_calc CONDITION_immediate
#define CONDITION_load CONDITION_immediate
#define CONDITION_store CONDITION_immediate
#define CONDITION_jump_link CONDITION_immediate
#define CONDITION_jump_register CONDITION_immediate
#define OPCODE(code, mnemonic, name, form, effect) CONDITION_##form(code, name)
#include "isa/opcodes.def"
#undef OPCODE
#undef CONDITION_constant_branch
#undef CONDITION_register_branch
#undef CONDITION_immediate
#undef CONDITION_calc
#undef CONDITION_load
#undef CONDITION_store
#undef CONDITION_jump_link
#undef CONDITION_jump_register
    return conditions;
}();

// The CALC function codes.
inline void add(const fields& f) { reg[f.rd] = reg[f.rs] + reg[f.rt]; }
inline void sub(const fields& f) { reg[f.rd] = reg[f.rs] - reg[f.rt]; }
inline void sll(const fields& f) { reg[f.rd] = reg[f.rs] << f.shamt; }
inline void srr(const fields& f) { reg[f.rd] = static_cast<uint32_t>(signed_value(f.rs) >> f.shamt); }
inline void and_(const fields& f) { reg[f.rd] = reg[f.rs] & reg[f.rt]; }
inline void or_(const fields& f) { reg[f.rd] = reg[f.rs] | reg[f.rt]; }
inline void xor_(const fields& f) { reg[f.rd] = reg[f.rs] ^ reg[f.rt]; }
inline void xnor(const fields& f) { reg[f.rd] = ~(reg[f.rs] ^ reg[f.rt]); }

// The next byte of read_file (0 to 255); at its end -1, and a step-mode stop.
inline void get(const fields& f) {
    int byte;
    // A read that a signal interrupted (SIGINT, which stops the run instead
    // of ending it) is tried again.
    while ((byte = std::fgetc(fpr)) == EOF && std::ferror(fpr) && errno == EINTR) std::clearerr(fpr);
    reg[f.rd] = static_cast<uint32_t>(byte);
    if (byte == EOF) raise_message(usb_exception_message);
}

// Appends the low byte of rs; rd receives the byte written, or -1 on failure.
inline void put(const fields& f) {
    uint8_t byte = reg[f.rs] & 0xFF;
    reg[f.rd] = put_byte(byte) ? byte : 0xFFFFFFFF;
}

// flatten: the arithmetic of the floating-point unit is inlined into these
// (across files by link-time optimisation), as the block engine inlines them:
// a call would cost FADD a tenth of its time.
[[gnu::flatten]] inline void fadd(const fields& f) { reg[f.rd] = float_add(reg[f.rs], reg[f.rt]); }
[[gnu::flatten]] inline void fsub(const fields& f) { reg[f.rd] = float_sub(reg[f.rs], reg[f.rt]); }
[[gnu::flatten]] inline void fmul(const fields& f) { reg[f.rd] = float_mul(reg[f.rs], reg[f.rt]); }
[[gnu::flatten]] inline void finv(const fields& f) { reg[f.rd] = float_inv(reg[f.rs]); }
[[gnu::flatten]] inline void fsqrt(const fields& f) { reg[f.rd] = float_sqrt(reg[f.rs]); }

inline void dbg_sin(const fields& f) { reg[f.rd] = sin_word(reg[f.rs]); }
inline void dbg_cos(const fields& f) { reg[f.rd] = cos_word(reg[f.rs]); }
inline void dbg_atan(const fields& f) { reg[f.rd] = atan_word(reg[f.rs]); }

// An undefined function code does nothing but stop the run in step mode.
inline void fnct_error(const fields&) { raise_message(undefined_function_message); }

}  // namespace semantics
