// The calling convention's register names: one name for each register,
// read in any letter case, and nothing else taken for one.
#include "isa/abi.h"

#include <gtest/gtest.h>

#include "isa/symbol_map.h"

namespace {

TEST(AbiNames, EachRegisterHasOneNameThatReadsBack) {
    for (unsigned reg = 0; reg < 64; ++reg) {
        const std::string name = abi_name(reg);
        EXPECT_EQ(abi_register(name), reg) << name;
        EXPECT_FALSE(is_symbol_name(name)) << name;
    }
    const struct {
        const char* name;
        unsigned reg;
    } named[] = {{"zero", 0}, {"a1", 1},  {"a8", 8},  {"t0", 9},  {"t22", 31}, {"s0", 32},
                 {"s28", 60}, {"fp", 61}, {"sp", 62}, {"lr", 63}, {"SP", 62},  {"Lr", 63}};
    for (const auto& n : named) EXPECT_EQ(abi_register(n.name), n.reg) << n.name;
    EXPECT_EQ(stack_pointer, 62u);
    EXPECT_EQ(link_register, 63u);
}

TEST(AbiNames, OtherSpellingsAreNoRegisters) {
    for (const char* name :
         {"a0", "a9", "t23", "s29", "t01", "s", "a", "t", "sp1", "lrx", "zero0", "", "r5"}) {
        EXPECT_EQ(abi_register(name), std::nullopt) << name;
    }
    for (const char* name : {"a0", "t23", "spx", "stack"}) EXPECT_TRUE(is_symbol_name(name)) << name;
}

}  // namespace
