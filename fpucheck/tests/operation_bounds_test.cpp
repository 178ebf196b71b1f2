// The largest errors of a correct unit in fpucheck's measure, which its
// default stop thresholds must lie beyond and fpucheck/README.md lists:
// over every fraction of an operand for FINV and FSQRT, at an even and an
// odd exponent and at the top of the range; over a sample of pairs for the
// two-operand operations, whose bounds follow from their steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "fpucheck/evaluation.h"
#include "fpucheck/operands.h"
#include "simulate/fpu/float_unit.h"

namespace {

struct extremes {
    double lowest = 0, highest = 0;

    void add(double pct) {
        lowest = std::min(lowest, pct);
        highest = std::max(highest, pct);
    }
};

// Percentages are listed to two decimals.
double two_decimals(double pct) { return std::round(pct * 100) / 100; }

TEST(OperationBounds, EveryFractionOfFinvAndFsqrt) {
    struct case_ {
        uint32_t exponent;
        double inv_lowest, inv_highest, sqrt_lowest, sqrt_highest;
    };
    for (const case_& c : {
             case_{128, -804.69, 598.93, -702.38, 376.88},
             case_{129, -804.69, 598.93, -599.60, 622.04},
             // 1 / x falls below 2^-126, where the unit's floor takes over.
             case_{254, -50.00, 0.00, -702.38, 376.88},
         }) {
        extremes inv, sqrt;
        for (uint32_t f = 0; f < (1u << 23); ++f) {
            uint32_t a = c.exponent << 23 | f;
            inv.add(measure_result(operation::inv, a, 0, float_inv(a)).pct);
            sqrt.add(measure_result(operation::sqrt, a, 0, float_sqrt(a)).pct);
        }
        EXPECT_EQ(two_decimals(inv.lowest), c.inv_lowest) << c.exponent;
        EXPECT_EQ(two_decimals(inv.highest), c.inv_highest) << c.exponent;
        EXPECT_EQ(two_decimals(sqrt.lowest), c.sqrt_lowest) << c.exponent;
        EXPECT_EQ(two_decimals(sqrt.highest), c.sqrt_highest) << c.exponent;
        for (const auto& [op, e] : {std::pair{operation::inv, inv}, std::pair{operation::sqrt, sqrt}})
            EXPECT_LT(std::max(-e.lowest, e.highest), info(op).threshold) << info(op).option;
    }
}

TEST(OperationBounds, ASampleOfPairsForTheOthers) {
    const operation operations[] = {operation::add, operation::sub, operation::mul};
    extremes found[3];
    std::mt19937 random(20);
    for (int i = 0; i < 2'000'000; ++i) {
        uint32_t a = operand_word(static_cast<uint32_t>(random()));
        uint32_t b = operand_word(static_cast<uint32_t>(random()));
        found[0].add(measure_result(operation::add, a, b, float_add(a, b)).pct);
        found[1].add(measure_result(operation::sub, a, b, float_sub(a, b)).pct);
        found[2].add(measure_result(operation::mul, a, b, float_mul(a, b)).pct);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(std::max(-found[i].lowest, found[i].highest), info(operations[i]).threshold)
            << info(operations[i]).option;
    }
    // FMUL's constant 2 makes its largest error, 2 units, where the low
    // halves of the significands are 0 and their product is 1.
    double one_by_one =
        measure_result(operation::mul, 0x40000000, 0x40000000, float_mul(0x40000000, 0x40000000)).pct;
    EXPECT_NEAR(one_by_one, 200.0, 1e-9);
    EXPECT_LT(one_by_one, info(operation::mul).threshold);
}

}  // namespace
