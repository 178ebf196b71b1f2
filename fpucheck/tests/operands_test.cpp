// The rule that turns a random word into an operand.
#include "fpucheck/operands.h"

#include <gtest/gtest.h>

namespace {

TEST(OperandWord, ReducesExponentZeroToSignedZero) {
    struct case_ {
        uint32_t random, operand;
    };
    for (const case_& c : {
             case_{0x807FFFFF, 0x80000000},
             case_{0x00000001, 0x00000000},
             case_{0x80000000, 0x80000000},
             case_{0x7F800001, 0x7F800001},  // exponent 255 is kept
             case_{0x00800000, 0x00800000},
             case_{0xC0490FDB, 0xC0490FDB},
         }) {
        EXPECT_EQ(operand_word(c.random), c.operand) << std::hex << c.random;
    }
}

}  // namespace
