// The dispatch tables and every handler in them, made from the instruction
// lists (opcodes.def, functions.def): the primary opcode selects a handler,
// and CALC selects a second one by its function code. Each handler decodes
// inst and runs the instruction's semantics (semantics.h); a format decides
// how: a branch goes to its target when its condition holds, a jump always.
// Only dpc steers the control flow.
#include "simulate/core/semantics.h"
#include "simulate/core/statistics.h"
#include "simulate/machine.h"

namespace {

inline instruction_fields fields() { return decode_fields(inst); }

inline uint32_t address() { return static_cast<uint32_t>(pc); }

inline void go_to(uint32_t target) { dpc = static_cast<int32_t>(target - address()); }

inline void branch_if(bool taken) {
    if (taken) go_to(jump_target(address(), fields()));
}

}  // namespace

// The handlers of the primary opcodes, by format; calc is the second dispatch.
#define HANDLER_immediate(name) \
    void name() { semantics::name(fields()); }
#define HANDLER_load HANDLER_immediate
#define HANDLER_store HANDLER_immediate
#define HANDLER_constant_branch(name) \
    void name() { branch_if(semantics::name(fields())); }
#define HANDLER_register_branch HANDLER_constant_branch
#define HANDLER_jump_link(name)                  \
    void name() {                                \
        semantics::name(fields(), address());    \
        go_to(jump_target(address(), fields())); \
    }
#define HANDLER_jump_register(name) \
    void name() { go_to(semantics::name(fields())); }
#define HANDLER_calc(name)
#define OPCODE(code, mnemonic, name, form, effect) HANDLER_##form(name)
#include "isa/opcodes.def"
#undef OPCODE

// The handlers of the function codes: a shift group's eight codes share one.
#define FUNCTION(code, mnemonic, name, form, effect) \
    void name() { semantics::name(fields()); }
#define SHIFT_GROUP(code, mnemonic, name, effect) FUNCTION(code, mnemonic, name, shift, effect)
#include "isa/functions.def"
#undef SHIFT_GROUP
#undef FUNCTION

void calc() {
    ++fnct_count[fnct(inst)];
    fnct_behavior[fnct(inst)]();
}

void fnct_error() { semantics::fnct_error(fields()); }

namespace {

template <size_t size>
struct dispatch_table {
    std::array<handler, size> behavior;
    std::array<const char*, size> label;
};

constexpr dispatch_table<opcode_count> opcode_table = [] {
    dispatch_table<opcode_count> table{};
#define OPCODE(code, mnemonic, name, form, effect) table.behavior[code] = name, table.label[code] = #mnemonic;
#include "isa/opcodes.def"
#undef OPCODE
    return table;
}();

// A code without an operation runs fnct_error and has no mnemonic.
constexpr dispatch_table<function_count> function_table = [] {
    dispatch_table<function_count> table{};
    table.behavior.fill(fnct_error);
#define FUNCTION(code, mnemonic, name, form, effect) \
    table.behavior[code] = name, table.label[code] = #mnemonic;
#include "isa/functions.def"
#undef FUNCTION
    return table;
}();

}  // namespace

const std::array<handler, opcode_count> op_behavior = opcode_table.behavior;
const std::array<const char*, opcode_count> op_label = opcode_table.label;
const std::array<handler, function_count> fnct_behavior = function_table.behavior;
const std::array<const char*, function_count> fnct_label = function_table.label;
