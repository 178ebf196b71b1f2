// Result words of the five instructions for hand-picked operands: exact
// values, carries, cancellation, alignment losses, the exponent range, signed
// zeros and exponent-0 operands.
#include "simulate/fpu/float_unit.h"

#include <gtest/gtest.h>

#include "simulate/tests/float_test_words.h"

namespace {

struct binary_case {
    uint32_t a, b, result;
};

struct unary_case {
    uint32_t a, result;
};

void expect_binary(const char* name, uint32_t (*op)(uint32_t, uint32_t),
                   std::initializer_list<binary_case> cases) {
    for (const auto& c : cases)
        EXPECT_EQ(hex(op(c.a, c.b)), hex(c.result)) << name << "(" << hex(c.a) << ", " << hex(c.b) << ")";
}

void expect_unary(const char* name, uint32_t (*op)(uint32_t), std::initializer_list<unary_case> cases) {
    for (const auto& c : cases) EXPECT_EQ(hex(op(c.a)), hex(c.result)) << name << "(" << hex(c.a) << ")";
}

}  // namespace

// clang-format off
TEST(FloatAdd, Examples) {
    expect_binary("FADD", float_add, {
        {0x40000000, 0x40000000, 0x40800000},  // 1 + 1
        {0x40400000, 0x3F800000, 0x40800000},  // 1.5 + 0.5, a carry
        {0x3F800000, 0x40000000, 0x40400000},
        {0x40000000, 0xC0000000, 0x00000000},  // equal magnitudes cancel to +0
        {0x40490FDB, 0x00000000, 0x40490FDB},
        {0x00000000, 0xC0490FDB, 0xC0490FDB},
        {0x40000001, 0x40000000, 0x40800000},  // truncated, not rounded
        {0x407FFFFF, 0x34800000, 0x40800000},
        {0x40000000, 0x3F800001, 0x40400000},  // last bit lost in alignment
        {0x40000000, 0x34800000, 0x40000001},  // d = 23
        {0x40000000, 0x34000000, 0x40000000},  // d = 24: no effect
        {0x7F000000, 0x7F000000, 0x7F800000},  // exponent 255
        {0x7FFFFFFF, 0x7FFFFFFF, 0x00000000},  // overflow
        {0x00800001, 0x80800000, 0x00000000},  // underflow
        {0x80000000, 0x80000000, 0x00000000},  // signed zeros
        {0x80000000, 0x00000000, 0x00000000},
        {0x40000000, 0x00000001, 0x40000000},  // exponent-0 operands
        {0x34000000, 0x00400000, 0x34000000},
        {0x00400000, 0x00400000, 0x00000000},  // would need exponent field 0
        {0x00800000, 0x00400000, 0x00A00000},  // 0x400000 at exponent 0 is 2^-129
    });
}

TEST(FloatSub, Examples) {
    expect_binary("FSUB", float_sub, {
        {0x40000000, 0x40000000, 0x00000000},
        {0xC0000000, 0xC0000000, 0x00000000},
        {0x00000000, 0x40000000, 0xC0000000},  // the second operand is the larger
        {0x40400000, 0x40800000, 0xBF800000},  // 1.5 - 2
        {0x40000000, 0xC0000000, 0x40800000},
        {0x40000001, 0x40000000, 0x34800000},  // exact cancellation
        {0x40000000, 0x40000001, 0xB4800000},
        {0x40000000, 0x34C00000, 0x3FFFFFFE},  // subtrahend cut before subtracting
        {0x40000000, 0x34800000, 0x3FFFFFFE},  // d = 23
        {0x40000000, 0x34000000, 0x40000000},  // d = 24
    });
}

TEST(FloatMul, Examples) {
    expect_binary("FMUL", float_mul, {
        {0x40000000, 0x40000000, 0x40000002},  // 1 x 1 = 1 + 2^-22
        {0x40800000, 0x40C00000, 0x41400002},  // 2 x 3
        {0x40000000, 0x3F800000, 0x3F800002},
        {0x40400000, 0x40400000, 0x40900001},  // product reaches 2: correction halved
        {0x407FFFFF, 0x407FFFFF, 0x40FFFFFE},
        {0xC0000000, 0x40000000, 0xC0000002},
        {0xC0000000, 0xC0000000, 0x40000002},
        {0x40000000, 0x00000000, 0x00000000},
        {0xC0000000, 0x00000000, 0x00000000},
        {0x00000001, 0x40000000, 0x00000000},  // exponent 0 counts as zero
        {0x7F800000, 0x40000000, 0x7F800002},  // exponent 255
        {0x7F800000, 0x40800000, 0x00000000},  // overflow
        {0x7F800000, 0x7F800000, 0x00000000},
        {0x40000000, 0x00800000, 0x00800002},
        {0x3F800000, 0x00800000, 0x00000000},  // underflow
        {0x00800000, 0x00800000, 0x00000000},
    });
}

TEST(FloatInv, Examples) {
    expect_unary("FINV", float_inv, {
        {0x40000000, 0x3FFFFFF7},  // 1 / 1 is not exact
        {0xC0000000, 0xBFFFFFF7},
        {0x40800000, 0x3F7FFFF7},
        {0x40400000, 0x3FAAAAA5},
        {0x40C00000, 0x3F2AAAA5},
        {0x41400000, 0x3EAAAAA5},
        {0x40200000, 0x3FCCCCC9},
        {0x407FFFFF, 0x3F7FFFFC},  // significand near 2: one exponent lower
        {0x40FFFFFF, 0x3EFFFFFC},
        {0x00800000, 0x7F7FFFF7},
        {0x7F000000, 0x00FFFFF7},
        {0x7F800000, 0x00000000},
        {0x7F7FFFFF, 0x00000000},
        {0x00000000, 0x00000000},
        {0x80000000, 0x00000000},
        {0x00000001, 0x00000000},  // exponent-0 operands go through the same steps
        {0x00400000, 0x00000000},
        {0x007FFFFF, 0x7FC02002},
    });
}

TEST(FloatSqrt, Examples) {
    expect_unary("FSQRT", float_sqrt, {
        {0x40000000, 0x40000000},  // powers of four are exact
        {0x41000000, 0x40800000},
        {0x42000000, 0x41000000},
        {0x3F000000, 0x3F800000},
        {0x01000000, 0x20800000},
        {0x41480000, 0x40A00000},  // sqrt 6.25
        {0x41900000, 0x40C00004},  // sqrt 9 is not
        {0x40900000, 0x40400004},
        {0x40800000, 0x403504FC},  // sqrt 2
        {0x3F800000, 0x3FB504FC},
        {0x41800000, 0x40B504FC},
        {0x40C00000, 0x405DB3DC},
        {0x40400000, 0x401CC470},
        {0x41100000, 0x4087C3B8},
        {0x40000001, 0x40000000},  // ends of a seed interval
        {0x40FFFFFF, 0x407FFFFA},
        {0x407FFFFF, 0x403504EF},
        {0xC0800000, 0xC03504FC},  // sign carried over
        {0x7FFFFFFF, 0x5FFFFFFA},
        {0x7F800000, 0x5FB504FC},
        {0x00800000, 0x203504FC},
        {0x00000000, 0x00000000},
        {0x80000000, 0x00000000},
        {0x00000001, 0x00000000},
    });
}
// clang-format on
