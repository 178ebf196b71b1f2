// The operations of the processor's floating-point unit and of its SIN, COS
// and ATAN unit as functions of their operand words, by name and by CALC
// function code: what fpucheck's test vectors hold and what fpcalc computes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct unit_operation {
    const char* name;        // as --op and fpcalc take it: the mnemonic in lower case
    unsigned function_code;  // of its CALC word
    int operands;            // 2, or 1 (b is then unused)
    uint32_t (*result)(uint32_t a, uint32_t b);
};

// FADD, FSUB, FMUL, FINV, FSQRT, SIN, COS, ATAN, in this order.
std::span<const unit_operation> unit_operations();

// The operation of that name, in either case ("fadd", "FADD"), or null.
const unit_operation* unit_operation_named(std::string_view name);
// The operation of that function code, or null.
const unit_operation* unit_operation_of(unsigned function_code);

// Sets the host's floating-point arithmetic as the simulator has it and
// fills the CORDIC tables; SIN and COS need both. Once, before any result.
void start_unit_model();
