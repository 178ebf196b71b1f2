// The intermediate code: each function a list of basic blocks of
// three-address instructions on virtual registers, which the register
// allocator then maps onto the machine's. Registers 0 to 63 are the
// machine's own (a call's arguments, its result, sp); higher numbers are
// virtual.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int first_virtual = 64;

enum class opcode {
    copy,           // d = a
    constant,       // d = imm
    address,        // d = the address of `symbol` + imm
    frame_address,  // d = the address of frame slot `slot` + imm
    add,
    sub,
    and_,
    or_,
    xor_,
    xnor,           // d = a op b
    add_immediate,  // d = a + imm, imm within 16 bits
    shift_left,     // d = a << imm
    shift_right,    // d = a >> imm, copies of the sign shifted in
    fadd,
    fsub,
    fmul,  // d = a op b, float words
    finv,
    fsqrt,
    sin,
    cos,
    atan,   // d = op a
    load,   // d = the word at the memory operand
    store,  // the word at the memory operand = b
    get,    // d = GET
    put,    // d = PUT b
    call,   // calls `symbol`, or the address in a; reads `uses`, changes `defs`
    line,   // no code: the C source line of the statement that follows
    // The last instruction of a block.
    jump,        // to targets[0]
    branch,      // to targets[0] if a `cond` b (or imm), else targets[1]
    jump_table,  // to targets[a]; a is from 0 to targets.size() - 1
    ret,         // returns; reads `uses` (the result registers)
};

enum class condition { equal, not_equal, less, greater_equal, float_less, float_greater_equal };

// A memory operand: the register a (0 for none), plus the address of
// `symbol` or of frame slot `slot` (or the incoming arguments, slot
// incoming_slot), plus imm.
constexpr int incoming_slot = -2;

struct instruction {
    opcode op;
    int d = -1, a = 0, b = -1;
    int64_t imm = 0;
    std::string symbol;
    int slot = -1;
    condition cond = condition::equal;
    bool immediate = false;  // branch: compares a with imm, not b
    std::vector<int> targets;
    std::vector<int> uses, defs;  // call and ret: machine registers
    int line = 0;                 // line: the source line
    std::string text;             // line: the statement's source text
    std::string file;             // line: the source file, as the compiler read it
};

struct basic_block {
    std::vector<instruction> code;
    int loop_depth = 0;  // of the statement it belongs to, for spill costs
};

struct frame_slot {
    int64_t words;
};

struct function_code {
    std::string label;
    std::vector<basic_block> blocks;  // block 0 is the entry
    int registers = first_virtual;    // virtual registers used: first_virtual to registers - 1
    std::vector<frame_slot> slots;
    int64_t outgoing_words = 0;  // stack arguments of the calls it makes
    bool makes_calls = false;
    // May its calls be replaced by its code: a static function whose
    // arguments all arrive in registers and that returns its value in them.
    bool inlinable = false;
    // Filled by the register allocator.
    std::vector<int> saved_registers;  // callee-saved registers it changes
};
