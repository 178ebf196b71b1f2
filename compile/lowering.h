// Lowering: one function's statements and expressions into the
// intermediate code, with the calling convention's arguments, results and
// frame slots made explicit.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compile/diagnostics.h"
#include "compile/intermediate.h"
#include "compile/syntax_tree.h"
#include "compile/types.h"

// What lowering needs to know of the whole program.
struct program_facts {
    const source_texts* files = nullptr;
    // The address of an object with static storage when the compiler has
    // placed it below 32,768, where an instruction's immediate reaches it.
    std::function<bool(const symbol*, int64_t& address)> low_address;
    // True when calls of the C library function NAME are its instruction
    // (sqrtf is FSQRT): the program does not define NAME itself.
    std::function<bool(const std::string& name)> is_builtin;
};

function_code lower_function(const function_definition& definition, const program_facts& facts);

class function_lowering {
public:
    function_lowering(const function_definition& definition, const program_facts& facts);
    function_code run();

private:
    // Where a value lives: a register (a variable kept in one); a small
    // record kept in registers, a register a word, from word `offset`; or
    // memory at register `base` plus the address of `symbol` or of frame
    // slot `slot`, plus `offset`.
    struct place {
        bool in_register = false;
        int reg = -1;
        std::shared_ptr<std::vector<int>> words;
        int base = 0;
        std::string symbol;
        int64_t symbol_address = -1;  // when known to be low
        int slot = -1;
        int64_t offset = 0;
    };

    // --- building (lower_function.cpp) ---
    int new_register() { return code_.registers++; }
    int new_block();
    void enter(int block);
    bool open() const { return open_; }
    instruction& emit(instruction i);
    void emit_op(opcode op, int d, int a, int b);
    void emit_immediate(opcode op, int d, int a, int64_t imm);
    void jump(int target);
    void branch(condition c, int a, int b, int if_true, int if_false);
    void branch_immediate(condition c, int a, int64_t imm, int if_true, int if_false);
    int constant(int64_t value);
    int new_slot(int64_t words);
    void mark_line(source_position at);

    // --- places (lower_expressions.cpp) ---
    place variable_place(const symbol* s);
    place place_of(const expression& e);
    place pointer_place(const expression& pointer);
    place offset_place(place p, int64_t offset);
    int load(const place& p);
    void store(const place& p, int value);
    int address_of(const place& p);
    void copy_words(const place& to, const place& from, int64_t words);
    void zero_words(const place& to, int64_t words);
    place record_value(const expression& e);

    // --- expressions (lower_expressions.cpp) ---
    int value(const expression& e);
    void discard(const expression& e);
    void test(const expression& e, int if_true, int if_false);
    int truth(const expression& e);
    int assignment(const expression& e);
    int update(const expression& e);
    int conditional_value(const expression& e);

    // --- operations (lower_operations.cpp) ---
    // `right` and `left`, when given, are the operands' expressions, whose
    // constants make shorter code.
    int arithmetic(const std::string& op, const type* t, int a, int b, const expression* right,
                   const expression* left);
    int converted_register(int v, const type* from, const type* to);
    int multiply_by(int a, int64_t factor);
    int divide_by(int a, int64_t divisor, bool is_unsigned, bool remainder);
    int shift(const std::string& op, bool is_unsigned, int a, int b, const expression* constant_b);
    int float_negate(int a);
    int conversion(const expression& e);
    void compare(const std::string& op, const type* t, const expression& left, const expression& right,
                 int if_true, int if_false);
    int library_call(const std::string& label, std::vector<int> arguments);
    int call(const expression& e, place* record_result);
    int builtin_call(const std::string& name, const expression& e);

    static bool in_registers(const symbol* s);

    // --- statements (lower_function.cpp) ---
    void entry();
    void statement_code(const statement& s);
    void initialise(const statement& s);
    void return_code(const statement& s);
    void switch_code(const statement& s);
    int label_block(const std::string& name);

    const function_definition& definition_;
    const program_facts& facts_;
    function_code code_;
    int current_ = 0;
    bool open_ = true;
    int loop_depth_ = 0;
    // Each local (by symbol::index): its register, or its place in memory.
    std::vector<place> locals_;
    int return_address_register_ = -1;
    int64_t variadic_offset_ = 0;  // where the variable arguments start among the incoming ones  // the
                                   // hidden argument of a function returning a large record
    std::map<int64_t, int> hoisted_constants_;
    struct jump_targets {
        int break_to, continue_to;
    };
    std::vector<jump_targets> targets_;
    std::map<const statement*, int> case_blocks_;
    std::map<std::string, int> labels_;
};
