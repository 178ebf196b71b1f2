// The calling convention's names of the registers (docs/abi.md): one table
// that the assembler takes as register names, the disassembler prints with
// --abi-names and the debugger reads the stack and the return address from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A run of registers that share a role: `count` registers from `first`,
// named `name` followed by 0, 1, ... from `first_number` (a run of one
// register is its name alone: sp).
struct abi_register_run {
    std::string_view name;
    unsigned first;
    unsigned count;
    unsigned first_number;
    bool callee_saved;      // a called function leaves it as it found it
    std::string_view role;  // as docs/abi.md names it
};

// clang-format off
inline constexpr abi_register_run abi_register_runs[] = {
    {"zero", 0,  1,  0, false, "zero by convention"},
    {"a",    1,  8,  1, false, "arguments and results"},
    {"t",    9,  23, 0, false, "temporaries"},
    {"s",    32, 29, 0, true,  "saved registers"},
    {"fp",   61, 1,  0, true,  "frame pointer"},
    {"sp",   62, 1,  0, true,  "stack pointer"},
    {"lr",   63, 1,  0, false, "link register"},
};
// clang-format on

inline constexpr unsigned frame_pointer = 61;
inline constexpr unsigned stack_pointer = 62;
inline constexpr unsigned link_register = 63;
// The first of the registers that pass arguments and results, and how many.
inline constexpr unsigned first_argument_register = 1;
inline constexpr unsigned argument_registers = 8;

// The register that an ABI name stands for, in any letter case (sp, SP, a1,
// s28), or nullopt.
std::optional<unsigned> abi_register(std::string_view name);

// The ABI name of register 0 to 63: "zero", "a1", "t0", "sp".
std::string abi_name(unsigned reg);
