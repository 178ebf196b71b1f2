// The dispatch tables: the primary opcode selects a handler, and CALC selects
// a second one by its function code. Each pair of tables, handlers and
// mnemonics, is built from its instruction list, opcodes.def or functions.def.
#include "simulate/machine.h"
#include "simulate/semantics.h"
#include "simulate/statistics.h"

const char undefined_function_message[] = "Message: Undefined function detected\n";

namespace {

template <size_t size>
struct dispatch_table {
    std::array<handler, size> behavior;
    std::array<const char*, size> label;
};

constexpr dispatch_table<16> opcode_table = [] {
    dispatch_table<16> table{};
#define OPCODE(code, mnemonic, name, form) table.behavior[code] = name, table.label[code] = #mnemonic;
#include "isa/opcodes.def"
#undef OPCODE
    return table;
}();

// A code without an operation runs fnct_error and has no mnemonic.
constexpr dispatch_table<64> function_table = [] {
    dispatch_table<64> table{};
    table.behavior.fill(fnct_error);
#define FUNCTION(code, mnemonic, name, form) table.behavior[code] = name, table.label[code] = #mnemonic;
#include "isa/functions.def"
#undef FUNCTION
    return table;
}();

}  // namespace

const std::array<handler, 16> op_behavior = opcode_table.behavior;
const std::array<const char*, 16> op_label = opcode_table.label;
const std::array<handler, 64> fnct_behavior = function_table.behavior;
const std::array<const char*, 64> fnct_label = function_table.label;

void calc() {
    ++fnct_count[fnct(inst)];
    fnct_behavior[fnct(inst)]();
}

void fnct_error() { semantics::fnct_error(decode_fields(inst)); }
