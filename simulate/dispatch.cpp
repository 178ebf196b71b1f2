// The dispatch tables: the primary opcode selects a handler, and CALC selects
// a second one by its function code. Both are built from the instruction
// lists in opcodes.def and functions.def.
#include "simulate/machine.h"
#include "simulate/statistics.h"

const char undefined_function_message[] = "Message: Undefined function detected\n";

namespace {

constexpr std::array<handler, 16> opcode_handlers() {
    std::array<handler, 16> table{};
#define OPCODE(code, mnemonic, name, form) table[code] = name;
#include "isa/opcodes.def"
#undef OPCODE
    return table;
}

constexpr std::array<const char*, 16> opcode_labels() {
    std::array<const char*, 16> table{};
#define OPCODE(code, mnemonic, name, form) table[code] = #mnemonic;
#include "isa/opcodes.def"
#undef OPCODE
    return table;
}

constexpr std::array<handler, 64> function_handlers() {
    std::array<handler, 64> table{};
    table.fill(fnct_error);
#define FUNCTION(code, mnemonic, name, form) table[code] = name;
#include "isa/functions.def"
#undef FUNCTION
    return table;
}

constexpr std::array<const char*, 64> function_labels() {
    std::array<const char*, 64> table{};
#define FUNCTION(code, mnemonic, name, form) table[code] = #mnemonic;
#include "isa/functions.def"
#undef FUNCTION
    return table;
}

}  // namespace

const std::array<handler, 16> op_behavior = opcode_handlers();
const std::array<const char*, 16> op_label = opcode_labels();
const std::array<handler, 64> fnct_behavior = function_handlers();
const std::array<const char*, 64> fnct_label = function_labels();

void calc() {
    ++fnct_count[fnct(inst)];
    fnct_behavior[fnct(inst)]();
}

// An undefined function code does nothing but stop the run in step mode.
void fnct_error() { raise_message(undefined_function_message); }
