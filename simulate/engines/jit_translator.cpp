// The translation of one block, instruction by instruction, with xbyak
// (Debian's libxbyak-dev, header-only). xbyak was chosen over asmjit by
// measurement: both emit the same instructions, asmjit about 15 % faster
// (callgrind: 350 against 420 host instructions per instruction emitted),
// while translating is 0.2 % of the ray tracer's demo render; xbyak adds no
// library to the static program and nothing to its start-up.
#include "simulate/engines/jit_translator.h"

#include <xbyak/xbyak.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "isa/codes.h"
#include "isa/formats.h"
#include "simulate/core/flagged_words.h"
#include "simulate/core/semantics.h"
#include "simulate/core/statistics.h"
#include "simulate/engines/code_memory.h"
#include "simulate/engines/profile_counts.h"
#include "simulate/engines/shadow_stack.h"

translation translations[max_blocks];
const void* code_at[memory_words];
int64_t translated_limit;

namespace {

using namespace Xbyak::util;
using Xbyak::Address;
using Xbyak::CodeGenerator;
using Xbyak::Label;
using Xbyak::Reg32;
using Xbyak::Reg64;

// The functions that translated code calls, by code: the semantics of every
// function code and of every branch, and what a STORE to a flagged word
// tells (core/flagged_words.h).
struct call_table {
    std::array<void (*)(const instruction_fields&), function_count> function;
    std::array<bool (*)(const instruction_fields&), opcode_count> condition;
    void (*flagged_written)(uint32_t address);
    void (*trailing_load)(const block* b);
    // While profiling: a complete run of a block, a LOAD that missed.
    void (*note_run)(const block* b);
    void (*load_missed)(uint32_t address);
    // While calls are tracked (shadow_stack.h): a call made by the JAL at
    // an address, a JR through a register to a target.
    void (*call_made)(uint32_t address);
    void (*register_jump_taken)(unsigned through, uint32_t target);
};

void note_block_run(const block* b) { note_instructions(b->start, b->length, b->last_word); }
void call_made(uint32_t address) { note_call(address); }
void register_jump_taken(unsigned through, uint32_t target) { note_register_jump(through, target); }

// The function codes whose semantics put a function of the words R[rs]
// (and R[rt]) into R[rd] (semantics.h): their code calls that function with
// the words in host registers.
struct word_function {
    unsigned code;
    uint32_t (*unary)(uint32_t);
    uint32_t (*binary)(uint32_t, uint32_t);
};

// clang-format off
const word_function word_functions[] = {
    {function_code::FADD,  nullptr,    float_add},
    {function_code::FSUB,  nullptr,    float_sub},
    {function_code::FMUL,  nullptr,    float_mul},
    {function_code::FINV,  float_inv,  nullptr},
    {function_code::FSQRT, float_sqrt, nullptr},
    {function_code::SIN,   sin_word,   nullptr},
    {function_code::COS,   cos_word,   nullptr},
    {function_code::ATAN,  atan_word,  nullptr},
};
// clang-format on

call_table calls = [] {
    call_table table{};
    table.function.fill(semantics::fnct_error);
#define FUNCTION(code, mnemonic, name, form, effect) table.function[code] = semantics::name;
#include "isa/functions.def"
#undef FUNCTION
    table.condition = semantics::branch_conditions;
    table.flagged_written = flagged_word_written;
    table.trailing_load = count_trailing_load;
    table.note_run = note_block_run;
    table.load_missed = note_load_miss;
    table.call_made = call_made;
    table.register_jump_taken = register_jump_taken;
    return table;
}();

// Where the word that translated code returns keeps what (decode_exit).
constexpr int kind_shift = 0, ops_shift = 2, block_shift = 8, target_shift = 32;

uint32_t exit_word(uint32_t block, exit_kind kind, uint32_t ops_run = 0) {
    return static_cast<uint32_t>(kind) << kind_shift | ops_run << ops_shift | block << block_shift;
}

// The displacement of `p` from reg, which rbx holds in translated code.
int32_t from_reg(const void* p) {
    const intptr_t distance = reinterpret_cast<intptr_t>(p) - reinterpret_cast<intptr_t>(reg);
    if (distance != static_cast<int32_t>(distance)) {
        std::fputs("simulate: the machine's data lies too far apart for translated code\n", stderr);
        std::abort();
    }
    return static_cast<int32_t>(distance);
}

Address guest(unsigned r) { return dword[rbx + from_reg(&reg[r])]; }

// The guest registers that a block keeps in host registers, and which of
// them changed since reg was last written. rax, rcx and rdx are left free
// for the translation's own use; rbx holds reg. The first five survive calls.
class register_cache {
public:
    // `callee_saved_only`: the code calls functions where it cannot write
    // back first (the profile's), so only the registers that survive calls
    // hold guests.
    register_cache(CodeGenerator& code, bool callee_saved_only)
        : code_(code), usable_(callee_saved_only ? first_scratch : host_count) {
        guest_of_.fill(-1);
        host_of_.fill(-1);
    }

    // A loop within one block: every guest register it uses gets a host
    // register of its own for the whole block, loaded here, and those it
    // writes stay changed from one round to the next, written back at every
    // exit. False, with nothing emitted, when they are too many.
    bool hold_for_loop(const std::array<bool, register_count>& used,
                       const std::array<bool, register_count>& written) {
        int count = 0;
        for (bool u : used) count += u;
        if (count > usable_) return false;
        held_ = true;
        int h = 0;
        for (unsigned r = 0; r < register_count; ++r) {
            if (!used[r]) continue;
            bind(r, h);
            code_.mov(Reg32(hosts[h]), guest(r));
            dirty_[h] = written[r];
            ++h;
        }
        return true;
    }
    bool held() const { return held_; }

    // The host register that holds guest register r, loaded if need be; it
    // stays r's for the rest of the instruction.
    Reg32 use(unsigned r) {
        int h = host_of_[r];
        if (h < 0) {
            h = take_host();
            bind(r, h);
            code_.mov(Reg32(hosts[h]), guest(r));
        }
        touch(h);
        return Reg32(hosts[h]);
    }
    // A host register for r's next value (r's present value is gone), other
    // than those the instruction uses.
    Reg32 fresh(unsigned r) {
        if (held_) return Reg32(hosts[host_of_[r]]);
        forget(r);
        const int h = take_host();
        bind(r, h);
        dirty_[h] = true;
        touch(h);
        return Reg32(hosts[h]);
    }
    // r's host register was written in place.
    void changed(unsigned r) { dirty_[host_of_[r]] = true; }
    // r's value in a host register, if any, is no longer r's.
    void forget(unsigned r) {
        const int h = host_of_[r];
        if (h < 0) return;
        host_of_[r] = -1;
        guest_of_[h] = -1;
        dirty_[h] = false;
    }
    void instruction_done() { in_use_ = 0; }

    // The changed registers, as (guest, host) pairs: what a write back stores.
    struct pending_write {
        uint8_t guest, host;
    };
    std::vector<pending_write> pending_writes() const {
        std::vector<pending_write> writes;
        for (int h = 0; h < host_count; ++h)
            if (dirty_[h])
                writes.push_back({static_cast<uint8_t>(guest_of_[h]), static_cast<uint8_t>(hosts[h])});
        return writes;
    }
    static void write_back(CodeGenerator& code, const std::vector<pending_write>& writes) {
        for (const pending_write& w : writes) code.mov(guest(w.guest), Reg32(w.host));
    }
    // Every changed register written back to reg; the values stay where
    // they are (and stay changed in a loop's code that goes on after it).
    void write_back() {
        write_back(code_, pending_writes());
        if (!held_) dirty_.fill(false);
    }
    // After a call that wrote reg[written]: everything written back before
    // it, the registers that a call may change hold nothing any more.
    void after_call(unsigned written) {
        forget(written);
        for (int h = first_scratch; h < host_count; ++h)
            if (guest_of_[h] >= 0) forget(static_cast<unsigned>(guest_of_[h]));
    }
    // Before a call of a function of words: what the registers that the
    // call may change hold goes back to reg, and they hold nothing any more.
    void spill_for_call() {
        for (int h = first_scratch; h < host_count; ++h) {
            if (guest_of_[h] < 0) continue;
            if (dirty_[h]) code_.mov(guest(static_cast<unsigned>(guest_of_[h])), Reg32(hosts[h]));
            forget(static_cast<unsigned>(guest_of_[h]));
        }
    }
    // `to` = guest register r, from where it is, without taking a host register for it.
    void copy(const Reg32& to, unsigned r) {
        if (host_of_[r] >= 0)
            code_.mov(to, Reg32(hosts[host_of_[r]]));
        else
            code_.mov(to, guest(r));
    }

private:
    static constexpr int host_count = 11, first_scratch = 5;
    static constexpr std::array<int, host_count> hosts = {
        Reg64::RBP, Reg64::R12, Reg64::R13, Reg64::R14, Reg64::R15,  // callee-saved
        Reg64::RSI, Reg64::RDI, Reg64::R8,  Reg64::R9,  Reg64::R10, Reg64::R11,
    };

    // A free host register, or the one used longest ago among those the
    // instruction does not use, its guest written back if it changed.
    int take_host() {
        int chosen = -1;
        for (int h = 0; h < usable_; ++h) {
            if (in_use_ & (1u << h)) continue;
            if (guest_of_[h] < 0) return h;
            if (chosen < 0 || last_use_[h] < last_use_[chosen]) chosen = h;
        }
        const unsigned r = static_cast<unsigned>(guest_of_[chosen]);
        if (dirty_[chosen]) code_.mov(guest(r), Reg32(hosts[chosen]));
        forget(r);
        return chosen;
    }
    void bind(unsigned r, int h) {
        host_of_[r] = static_cast<int8_t>(h);
        guest_of_[h] = static_cast<int8_t>(r);
    }
    void touch(int h) {
        last_use_[h] = ++clock_;
        in_use_ |= 1u << h;
    }

    CodeGenerator& code_;
    const int usable_;
    std::array<int8_t, host_count> guest_of_;
    std::array<int8_t, register_count> host_of_;
    std::array<bool, host_count> dirty_{};
    std::array<uint32_t, host_count> last_use_{};
    uint32_t clock_ = 0;
    uint32_t in_use_ = 0;
    bool held_ = false;
};

// The code generator over the whole of code memory, made at the first
// translation, and the code at its start: the entry from C++ and the exit
// back to it.
struct code_space {
    CodeGenerator code{code_memory_size, code_memory()};
    uint64_t (*enter)(const void* code) = nullptr;
    const void* leave = nullptr;
    size_t start = 0;  // where translations begin

    code_space() {
        make_writable(code.getCode(), code.getCode() + 4096);
        // The entry saves what the C++ caller keeps, aligns the stack for the
        // calls the code makes, points rbx at reg and jumps to the block.
        enter = code.getCurr<uint64_t (*)(const void*)>();
        for (const Reg64& saved : {rbp, rbx, r12, r13, r14, r15}) code.push(saved);
        code.sub(rsp, 8);
        code.mov(rbx, reinterpret_cast<uintptr_t>(reg));
        code.jmp(rdi);
        // Each exit stub jumps here with its word in rax.
        leave = code.getCurr();
        code.add(rsp, 8);
        for (const Reg64& saved : {r15, r14, r13, r12, rbx, rbp}) code.pop(saved);
        code.ret();
        start = code.getSize();
        make_executable(code.getCode(), code.getCode() + 4096);
    }
};

std::optional<code_space>& space() {
    static std::optional<code_space> made;
    if (!made && code_memory()) made.emplace();
    return made;
}

// The code of one block: at most max_block_length instructions of a few
// dozen bytes each, their out-of-line parts and the exits.
constexpr size_t max_block_code = 6144;

// The branches compared in the code: their condition code, against cimm or rt.
enum class condition : uint8_t { none, equal, not_equal, less, greater_or_equal };
struct inline_branch {
    condition when;
    bool against_constant;
};

// clang-format off
constexpr std::array<inline_branch, opcode_count> inline_branches = [] {
    std::array<inline_branch, opcode_count> table{};
    table[opcode::BEI]  = {condition::equal,            true};
    table[opcode::BNEI] = {condition::not_equal,        true};
    table[opcode::BLI]  = {condition::less,             true};
    table[opcode::BGEI] = {condition::greater_or_equal, true};
    table[opcode::BE]   = {condition::equal,            false};
    table[opcode::BNE]  = {condition::not_equal,        false};
    table[opcode::BL]   = {condition::less,             false};
    table[opcode::BGE]  = {condition::greater_or_equal, false};
    return table;
}();
// clang-format on

class block_translator {
public:
    block_translator(CodeGenerator& code, const void* leave, block* b, bool limited, bool profiled)
        : code_(code),
          regs_(code, profiled),
          leave_(leave),
          b_(b),
          t_(translations[block_number(b)]),
          limited_(limited),
          profiled_(profiled),
          tracked_(calls_tracked()) {
        number_ = block_number(b);
    }

    void translate();

    // The emitters of the function codes translated inline (the others are calls).
    using function_emitter = void (block_translator::*)(const instruction_fields&);
    void add(const instruction_fields& f);
    void sub(const instruction_fields& f);
    void and_(const instruction_fields& f) { commutative(f, &CodeGenerator::and_); }
    void or_(const instruction_fields& f) { commutative(f, &CodeGenerator::or_); }
    void xor_(const instruction_fields& f) { commutative(f, &CodeGenerator::xor_); }
    void xnor(const instruction_fields& f);
    void sll(const instruction_fields& f) { shift(f, &CodeGenerator::shl); }
    void srr(const instruction_fields& f) { shift(f, &CodeGenerator::sar); }

private:
    using binary_operation = void (CodeGenerator::*)(const Xbyak::Operand&, const Xbyak::Operand&);
    using shift_operation = void (CodeGenerator::*)(const Xbyak::Operand&, int);

    void commutative(const instruction_fields& f, binary_operation operation);
    void shift(const instruction_fields& f, shift_operation operation);
    void addi(const instruction_fields& f);
    void load(const instruction_fields& f, uint32_t i);
    void store(const instruction_fields& f, uint32_t i);
    void call_function(unsigned function, uint32_t i);
    void call_word_function(const instruction_fields& f, const word_function& function);
    void branch(unsigned opcode, uint32_t i);
    void jal(const instruction_fields& f, uint32_t address);
    bool hold_registers_for_loop();
    void back_edge();
    void jr(const instruction_fields& f);
    void push_frame(uint32_t address, Label& full);
    void pop_frame(Label& other);
    void close(bool checked);

    // A complete run is over: registers written back, and while profiling
    // the run noted (profile_counts.h).
    void complete_run() {
        regs_.write_back();
        if (!profiled_) return;
        code_.lea(rdi, ptr[rbx + from_reg(b_)]);
        code_.call(qword[rbx + from_reg(&calls.note_run)]);
    }
    // The run counted by its exit (the block cache folds the counts in).
    void count_run(int k) { code_.inc(qword[rbx + from_reg(&b_->runs[k])]); }
    // Code translated for a limit counts the block down and returns once
    // the limit runs out.
    void count_down(int k) {
        if (!limited_) return;
        code_.sub(qword[rbx + from_reg(&translated_limit)], b_->length);
        code_.js(stubs_[k], CodeGenerator::T_NEAR);
    }
    void leave_by(int k) {
        count_run(k);
        count_down(k);
        code_.jmp(qword[rbx + from_reg(&t_.exit_code[k])]);
    }
    // By exit k, back to the engine if a message or a stop request is due.
    void leave_unless_stopped(int k) {
        code_.cmp(qword[rbx + from_reg(&status)], 0);
        code_.jne(stubs_[k], CodeGenerator::T_NEAR);
        code_.jmp(qword[rbx + from_reg(&t_.exit_code[k])]);
    }
    Address fields_of(uint32_t i) { return ptr[rbx + from_reg(&b_->ops[i].f)]; }
    // eax = the data address of a LOAD or STORE, (R[rs] + imm) mod 2^20,
    // and ecx its line in the data-cache model; both are still there when
    // the last one had the same base and offset and nothing changed since.
    void data_address(const instruction_fields& f) {
        if (address_known_ && address_base_ == f.rs && address_offset_ == f.imm) return;
        code_.lea(eax, ptr[regs_.use(f.rs).cvt64() + f.imm]);
        code_.and_(eax, address_mask);
        code_.mov(ecx, eax);
        code_.and_(ecx, cache_lines - 1);
        address_known_ = true;
        address_base_ = f.rs;
        address_offset_ = f.imm;
    }
    // Whether the instruction leaves eax and ecx and the base register of
    // the last data address as they are.
    bool keeps_data_address(uint32_t word, const instruction_fields& f) const {
        const format form = op(word) == opcode::CALC ? format::three_register : opcode_formats[op(word)];
        if (form == format::load || form == format::store) return true;
        if (form == format::immediate) return f.rt != address_base_;
        if (op(word) != opcode::CALC || !inline_functions_keep_scratch(fnct(word), f)) return false;
        return f.rd != address_base_;
    }
    static bool inline_functions_keep_scratch(unsigned function, const instruction_fields& f);

    // What runs out of the straight line: a LOAD's miss, a STORE's flagged word.
    struct out_of_line {
        Label entry, back;
        bool load_miss;
        uint32_t address;  // the LOAD's
        uint32_t ops_run;
        std::vector<register_cache::pending_write> writes;
    };
    void emit_out_of_line(out_of_line& part);

    CodeGenerator& code_;
    register_cache regs_;
    const void* leave_;
    block* b_;
    translation& t_;
    bool limited_;
    bool profiled_;  // runs and LOAD misses noted in the profile (profile_counts.h)
    // Calls and returns noted on the shadow stack (shadow_stack.h): every
    // translation is dropped when tracking starts or ends.
    bool tracked_;
    uint32_t number_;
    Label stubs_[2];
    Label look_up_;
    Label loop_head_;  // a loop within the block: where each round starts
    bool looping_ = false;
    bool address_known_ = false;  // data_address's eax and ecx
    uint8_t address_base_ = 0;
    int16_t address_offset_ = 0;
    std::vector<out_of_line> parts_;
};

// clang-format off
constexpr std::array<block_translator::function_emitter, function_count> inline_functions = [] {
    std::array<block_translator::function_emitter, function_count> table{};
    table[function_code::ADD]  = &block_translator::add;
    table[function_code::SUB]  = &block_translator::sub;
    table[function_code::AND]  = &block_translator::and_;
    table[function_code::OR]   = &block_translator::or_;
    table[function_code::XOR]  = &block_translator::xor_;
    table[function_code::XNOR] = &block_translator::xnor;
    for (unsigned k = 0; k < 8; ++k) {
        table[function_code::SLL0 + k] = &block_translator::sll;
        table[function_code::SRR0 + k] = &block_translator::srr;
    }
    return table;
}();
// clang-format on

const word_function* word_function_of(unsigned function) {
    for (const word_function& w : word_functions)
        if (w.code == function) return &w;
    return nullptr;
}

// A block whose last instruction branches or jumps back to its first, and
// whose instructions are all translated inline (no call), keeps its
// registers in host registers from round to round.
bool block_translator::hold_registers_for_loop() {
    if (profiled_) return false;  // its calls would take the registers
    const uint32_t last = word_of(b_->ops + b_->length - 1);
    if (tracked_ && is_call(last)) return false;  // so would the note of the call
    const format last_form = opcode_formats[op(last)];
    if (b_->register_jump || b_->exit[1] != b_->start || op(last) == opcode::CALC ||
        !(last_form == format::jump_link || inline_branches[op(last)].when != condition::none))
        return false;
    std::array<bool, register_count> used{}, written{};
    for (uint32_t i = 0; i < b_->length; ++i) {
        const uint32_t word = word_of(b_->ops + i);
        const instruction_fields& f = b_->ops[i].f;
        format form = opcode_formats[op(word)];
        if (op(word) == opcode::CALC) {
            if (!inline_functions[fnct(word)]) return false;
            form = format::three_register;  // the shifts read no rt: reading it costs a load, no more
        }
        const format_traits& traits_of = traits(form);
        for (operand o : operand_list(form)) {
            if (o == operand::rs || o == operand::offset_base) used[f.rs] = true;
            if (o == operand::rt && traits_of.destination != written::rt) used[f.rt] = true;
        }
        if (form == format::store) used[f.rt] = true;
        if (traits_of.destination == written::rt) used[f.rt] = written[f.rt] = true;
        if (traits_of.destination == written::rd) used[f.rd] = written[f.rd] = true;
    }
    return regs_.hold_for_loop(used, written);
}

void block_translator::translate() {
    parts_.reserve(2 * max_block_length);
    t_.code = code_.getCurr();
    if (hold_registers_for_loop()) {
        looping_ = true;
        code_.L(loop_head_);
    }
    bool left = false;  // the last instruction left the block by itself
    for (uint32_t i = 0; i < b_->length; ++i) {
        const uint32_t word = word_of(b_->ops + i);
        const instruction_fields& f = b_->ops[i].f;
        if (!keeps_data_address(word, f)) address_known_ = false;
        if (op(word) == opcode::CALC) {
            const unsigned function = fnct(word);
            if (function_emitter emit = inline_functions[function])
                (this->*emit)(f);
            else if (const word_function* on_words = word_function_of(function))
                call_word_function(f, *on_words);
            else
                call_function(function, i);
        } else {
            switch (opcode_formats[op(word)]) {
                case format::immediate: addi(f); break;
                case format::load: load(f, i); break;
                case format::store: store(f, i); break;
                case format::constant_branch:
                case format::register_branch:
                    branch(op(word), i);
                    left = true;
                    break;
                case format::jump_link:
                    jal(f, b_->start + i);
                    left = true;
                    break;
                case format::jump_register:
                    jr(f);
                    left = true;
                    break;
                default: break;
            }
        }
        regs_.instruction_done();
    }
    if (!left) {
        // After GET or an undefined code, a message may stop the run.
        const uint32_t last = word_of(b_->ops + b_->length - 1);
        close(op(last) == opcode::CALC && function_may_raise[fnct(last)]);
    }
    for (out_of_line& part : parts_) emit_out_of_line(part);
    // The stubs: back to the engine, saying which exit.
    for (int k = 0; k < 2; ++k) {
        code_.L(stubs_[k]);
        if (k == 1 && looping_) regs_.write_back();
        const exit_kind kind = k == 0              ? exit_kind::exit0
                               : b_->register_jump ? exit_kind::register_jump
                                                   : exit_kind::exit1;
        code_.mov(eax, exit_word(number_, kind));
        if (kind == exit_kind::register_jump) {
            // JR's target is in ecx.
            code_.shl(rcx, target_shift);
            code_.or_(rax, rcx);
        }
        code_.jmp(leave_, CodeGenerator::T_NEAR);
        t_.exit_stub[k] = t_.exit_code[k] = stubs_[k].getAddress();
    }
    if (b_->register_jump) {
        // Both of JR's exits leave by its stub until chained.
        t_.exit_stub[0] = t_.exit_code[0] = t_.exit_stub[1];
        t_.jump_look_up = look_up_.getAddress();
    }
    t_.jump_target = UINT32_MAX;
    t_.loop_entry = looping_ ? loop_head_.getAddress() : t_.code;
}

// The inline function codes use no scratch register but SUB into its second
// operand (eax).
bool block_translator::inline_functions_keep_scratch(unsigned function, const instruction_fields& f) {
    return inline_functions[function] && !(function == function_code::SUB && f.rd == f.rt && f.rd != f.rs);
}

void block_translator::addi(const instruction_fields& f) {
    if (f.rt == f.rs) {
        const Reg32 r = regs_.use(f.rs);
        if (f.imm != 0) code_.add(r, f.imm);
        regs_.changed(f.rt);
        return;
    }
    const Reg32 s = regs_.use(f.rs);
    code_.lea(regs_.fresh(f.rt), ptr[s.cvt64() + f.imm]);
}

void block_translator::add(const instruction_fields& f) {
    if (f.rd == f.rs || f.rd == f.rt) {
        commutative(f, &CodeGenerator::add);
        return;
    }
    const Reg32 s = regs_.use(f.rs), t = regs_.use(f.rt);
    code_.lea(regs_.fresh(f.rd), ptr[s.cvt64() + t.cvt64()]);
}

void block_translator::sub(const instruction_fields& f) {
    const Reg32 s = regs_.use(f.rs), t = regs_.use(f.rt);
    if (f.rd == f.rs) {
        code_.sub(s, t);
        regs_.changed(f.rd);
    } else if (f.rd == f.rt) {
        code_.mov(eax, s);
        code_.sub(eax, t);
        code_.mov(regs_.fresh(f.rd), eax);
    } else {
        const Reg32 d = regs_.fresh(f.rd);
        code_.mov(d, s);
        code_.sub(d, t);
    }
}

void block_translator::commutative(const instruction_fields& f, binary_operation operation) {
    const Reg32 s = regs_.use(f.rs), t = regs_.use(f.rt);
    if (f.rd == f.rs || f.rd == f.rt) {
        (code_.*operation)(f.rd == f.rs ? s : t, f.rd == f.rs ? t : s);
        regs_.changed(f.rd);
    } else {
        const Reg32 d = regs_.fresh(f.rd);
        code_.mov(d, s);
        (code_.*operation)(d, t);
    }
}

void block_translator::xnor(const instruction_fields& f) {
    xor_(f);
    code_.not_(regs_.use(f.rd));
}

void block_translator::shift(const instruction_fields& f, shift_operation operation) {
    const Reg32 s = regs_.use(f.rs);
    if (f.rd == f.rs) {
        (code_.*operation)(s, f.shamt);
        regs_.changed(f.rd);
    } else {
        const Reg32 d = regs_.fresh(f.rd);
        code_.mov(d, s);
        (code_.*operation)(d, f.shamt);
    }
}

void block_translator::load(const instruction_fields& f, uint32_t i) {
    data_address(f);
    code_.mov(regs_.fresh(f.rt), dword[rbx + rax * 4 + from_reg(mem)]);
    // The profile's call on a miss leaves nothing in eax and ecx.
    if (f.rt == f.rs || profiled_) address_known_ = false;
    // The data-cache model: a miss counts and takes the line.
    out_of_line& miss = parts_.emplace_back();
    miss.load_miss = true;
    miss.address = b_->start + i;
    code_.cmp(dword[rbx + rcx * 4 + from_reg(lcache_tbl)], eax);
    code_.jne(miss.entry, CodeGenerator::T_NEAR);
    code_.L(miss.back);
}

void block_translator::store(const instruction_fields& f, uint32_t i) {
    data_address(f);
    code_.mov(dword[rbx + rax * 4 + from_reg(mem)], regs_.use(f.rt));
    code_.mov(dword[rbx + rcx * 4 + from_reg(lcache_tbl)], eax);
    // A flagged word (decoded, watched) is told of the write, and the block
    // is left after the store.
    out_of_line& flagged = parts_.emplace_back();
    flagged.load_miss = false;
    flagged.ops_run = i + 1;
    flagged.writes = regs_.pending_writes();
    code_.cmp(byte[rbx + rax + from_reg(word_flags)], 0);
    code_.jne(flagged.entry, CodeGenerator::T_NEAR);
}

void block_translator::emit_out_of_line(out_of_line& part) {
    code_.L(part.entry);
    if (part.load_miss) {
        code_.mov(dword[rbx + rcx * 4 + from_reg(lcache_tbl)], eax);
        code_.inc(qword[rbx + from_reg(&lcache_count)]);
        if (profiled_) {
            code_.mov(edi, part.address);
            code_.call(qword[rbx + from_reg(&calls.load_missed)]);
        }
        code_.jmp(part.back, CodeGenerator::T_NEAR);
        return;
    }
    register_cache::write_back(code_, part.writes);
    code_.mov(edi, eax);
    code_.call(qword[rbx + from_reg(&calls.flagged_written)]);
    code_.mov(eax, exit_word(number_, exit_kind::after_store, part.ops_run));
    code_.jmp(leave_, CodeGenerator::T_NEAR);
}

void block_translator::call_function(unsigned function, uint32_t i) {
    regs_.write_back();
    code_.lea(rdi, fields_of(i));
    code_.call(qword[rbx + from_reg(&calls.function[function])]);
    regs_.after_call(b_->ops[i].f.rd);
}

void block_translator::call_word_function(const instruction_fields& f, const word_function& function) {
    regs_.spill_for_call();
    regs_.copy(edi, f.rs);
    if (function.binary) {
        regs_.copy(esi, f.rt);
        code_.call(qword[rbx + from_reg(&function.binary)]);
    } else {
        code_.call(qword[rbx + from_reg(&function.unary)]);
    }
    code_.mov(regs_.fresh(f.rd), eax);
}

void block_translator::branch(unsigned opcode, uint32_t i) {
    const instruction_fields& f = b_->ops[i].f;
    const inline_branch inline_form = inline_branches[opcode];
    Label taken;
    if (inline_form.when == condition::none) {
        // FBL and FBLE: their semantics decide.
        complete_run();
        code_.lea(rdi, fields_of(i));
        code_.call(qword[rbx + from_reg(&calls.condition[opcode])]);
        code_.test(al, al);
        code_.jnz(taken, CodeGenerator::T_NEAR);
    } else {
        const Reg32 s = regs_.use(f.rs);
        std::optional<Reg32> t;
        if (!inline_form.against_constant) t = regs_.use(f.rt);
        if (!looping_) complete_run();
        if (t)
            code_.cmp(s, *t);
        else
            code_.cmp(s, f.cimm);
        switch (inline_form.when) {
            case condition::equal: code_.je(taken, CodeGenerator::T_NEAR); break;
            case condition::not_equal: code_.jne(taken, CodeGenerator::T_NEAR); break;
            case condition::less: code_.jl(taken, CodeGenerator::T_NEAR); break;
            case condition::greater_or_equal: code_.jge(taken, CodeGenerator::T_NEAR); break;
            case condition::none: break;
        }
    }
    if (looping_) regs_.write_back();
    leave_by(0);
    code_.L(taken);
    if (looping_)
        back_edge();
    else
        leave_by(1);
}

// A loop's way back to its first instruction: exit 1, chained to itself,
// leads to loop_entry, where the registers are in place; its stub writes
// them back first.
void block_translator::back_edge() { leave_by(1); }

void block_translator::jal(const instruction_fields& f, uint32_t address) {
    if (looping_) {
        code_.mov(regs_.fresh(f.rt), semantics::jal_link(address));
        back_edge();
        return;
    }
    regs_.forget(f.rt);
    complete_run();
    code_.mov(guest(f.rt), semantics::jal_link(address));
    const bool pushes = tracked_ && f.rt != 0;
    Label full, pushed;
    if (pushes) push_frame(address, full);
    code_.L(pushed);
    leave_by(1);
    if (!pushes) return;
    // Out of the straight line: a call deeper than the stack holds.
    code_.L(full);
    code_.mov(edi, address);
    code_.call(qword[rbx + from_reg(&calls.call_made)]);
    code_.jmp(pushed, CodeGenerator::T_NEAR);
}

// note_call inline (shadow_stack.h): the frame of the JAL at `address`
// pushed, unless the stack is full (then to `full`). Guest registers are in
// reg.
void block_translator::push_frame(uint32_t address, Label& full) {
    using shadow_stack_state::held_frame;
    code_.mov(rax, qword[rbx + from_reg(&shadow_stack_state::top)]);
    code_.cmp(dword[rax + sizeof(held_frame) + offsetof(held_frame, wall)], 0);
    code_.jne(full, CodeGenerator::T_NEAR);
    code_.mov(qword[rax + sizeof(held_frame) + offsetof(held_frame, return_address)],
              semantics::jal_link(address));
    code_.mov(edx, guest(stack_pointer));
    code_.mov(dword[rax + sizeof(held_frame) + offsetof(held_frame, caller_sp)], edx);
    code_.add(rax, sizeof(held_frame));
    code_.mov(qword[rbx + from_reg(&shadow_stack_state::top)], rax);
}

// note_register_jump's plain return inline: a JR to the innermost return
// address pops its frame; any other target goes to `other`. ecx holds the
// target.
void block_translator::pop_frame(Label& other) {
    using shadow_stack_state::held_frame;
    code_.mov(rax, qword[rbx + from_reg(&shadow_stack_state::top)]);
    code_.cmp(qword[rax + offsetof(held_frame, return_address)], rcx);
    code_.jne(other, CodeGenerator::T_NEAR);
    code_.sub(rax, sizeof(held_frame));
    code_.mov(qword[rbx + from_reg(&shadow_stack_state::top)], rax);
}

void block_translator::jr(const instruction_fields& f) {
    const Reg32 s = regs_.use(f.rs);  // a register that the profile's call leaves as it is
    complete_run();
    code_.lea(ecx, ptr[s.cvt64() + f.imm]);
    Label other, counted;
    if (tracked_) pop_frame(other);
    count_run(1);
    count_down(1);
    code_.L(counted);
    Label elsewhere, look_up;
    code_.cmp(ecx, dword[rbx + from_reg(&t_.jump_target)]);
    code_.jne(elsewhere, CodeGenerator::T_NEAR);
    code_.jmp(qword[rbx + from_reg(&t_.exit_code[1])]);
    code_.L(elsewhere);
    code_.jmp(qword[rbx + from_reg(&t_.exit_code[0])]);
    if (tracked_) {
        // Out of the straight line: any jump but a plain return goes to the
        // shadow stack's own code, which may ask for a stop (a frame that a
        // stop waited for has returned).
        code_.L(other);
        code_.mov(esi, ecx);
        code_.mov(edi, f.rs);
        code_.call(qword[rbx + from_reg(&calls.register_jump_taken)]);
        code_.mov(ecx, guest(f.rs));
        code_.lea(ecx, ptr[rcx + f.imm]);
        count_run(1);
        count_down(1);
        code_.cmp(qword[rbx + from_reg(&status)], 0);
        code_.jne(stubs_[1], CodeGenerator::T_NEAR);
        code_.jmp(counted, CodeGenerator::T_NEAR);
    }
    // Chained: the target's code, if its fetch line holds it (every tag lies
    // in memory, so the target does too).
    code_.L(look_up);
    code_.mov(eax, ecx);
    code_.and_(eax, cache_lines - 1);
    code_.cmp(dword[rbx + rax * 4 + from_reg(fcache_tbl)], ecx);
    code_.jne(stubs_[1], CodeGenerator::T_NEAR);
    code_.mov(rax, qword[rbx + rcx * 8 + from_reg(code_at)]);
    code_.test(rax, rax);
    code_.jz(stubs_[1], CodeGenerator::T_NEAR);
    code_.jmp(rax);
    look_up_ = look_up;
}

void block_translator::close(bool checked) {
    complete_run();
    if (op(b_->last_word) == opcode::LOAD) {
        // Whether the word after the block reads what the LOAD loaded.
        code_.lea(rdi, ptr[rbx + from_reg(b_)]);
        code_.call(qword[rbx + from_reg(&calls.trailing_load)]);
    }
    if (!checked) {
        leave_by(0);
        return;
    }
    // After GET or an undefined code: a message stops the run here.
    count_run(0);
    count_down(0);
    leave_unless_stopped(0);
}

}  // namespace

code_exit decode_exit(uint64_t word) {
    return {static_cast<uint32_t>(word >> block_shift) & ((1u << (target_shift - block_shift)) - 1),
            static_cast<exit_kind>((word >> kind_shift) & 3), static_cast<uint32_t>(word >> ops_shift) & 63,
            static_cast<uint32_t>(word >> target_shift)};
}

namespace {

uint64_t fills;
uint64_t translated;

}  // namespace

uint64_t code_memory_fills() { return fills; }
uint64_t translations_made() { return translated; }

bool translate(block* b, bool limited, bool profiled) {
    std::optional<code_space>& made = space();
    if (!made) return false;
    CodeGenerator& code = made->code;
    if (code.getSize() + max_block_code > code_memory_size) {
        ++fills;
        return false;
    }
    const uint8_t* from = code.getCurr();
    make_writable(from, from + max_block_code);
    block_translator(code, made->leave, b, limited, profiled).translate();
    make_executable(from, from + max_block_code);
    ++translated;
    return true;
}

uint64_t run_code(const void* code) { return space()->enter(code); }

void forget_all_code() {
    if (std::optional<code_space>& made = space()) made->code.setSize(made->start);
}
