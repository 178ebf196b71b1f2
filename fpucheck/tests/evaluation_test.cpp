// The error of one pair, the record rule and the report block.
#include "fpucheck/evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

const std::string separator = std::string(72, '=') + "\n";

TEST(EvaluatePair, FirstErrorOfARunPrintsTheBlock) {
    error_records records;
    // 1.0 + (0.5 + 2^-24): the adder loses the last bit of the smaller operand.
    pair_verdict v = evaluate_result(records, operation::add, 0x40000000, 0x3F800001, 0x40400000);
    EXPECT_EQ(v.outcome, record_outcome::record);
    EXPECT_EQ(v.block, separator +
                           "term  : 0 80 000000 ( 1.000000e+00) , 0 7f 000001 ( 5.000001e-01)\n"
                           "add   : 0 80 400000 ( 1.500000e+00) , 0 80 400000 ( 1.500000e+00)\n"
                           "                -5.960464e-08 /  1.788139e-07 (-33.333332%) \n");
    EXPECT_NEAR(records.smallest, -33.333332, 1e-6);
    EXPECT_EQ(records.largest, 0.0);
}

TEST(EvaluatePair, SignedZerosAgainstTheSmallestWord) {
    error_records records;
    pair_verdict v = evaluate_result(records, operation::add, 0x00000000, 0x80000000, 0x00800000);
    EXPECT_EQ(v.outcome, record_outcome::record);
    // dtol(0.0) is the word for 2^-127: fields 0, 01, 000000.
    EXPECT_EQ(v.block, separator +
                           "term  : 0 00 000000 ( 0.000000e+00) , 1 00 000000 ( 0.000000e+00)\n"
                           "add   : 0 01 000000 ( 5.877472e-39) , 0 01 000000 ( 0.000000e+00)\n"
                           "                 5.877472e-39 /  1.175494e-38 (50.000000%) \n");
    result_error e = measure_result(operation::add, 0x00000000, 0x80000000, 0x00800000);
    EXPECT_EQ(e.unit, 1.17549435082229e-38);
    EXPECT_NEAR(e.pct, 50.0, 1e-9);
}

TEST(EvaluatePair, ExactResultIsNeverReported) {
    // -1.5 + 1 = -0.5, at the start of a run and after records.
    for (error_records records : {error_records{}, error_records{50.0, -50.0}}) {
        error_records before = records;
        pair_verdict v = evaluate_result(records, operation::add, 0xC0400000, 0x40000000, 0xBF800000);
        EXPECT_EQ(v.outcome, record_outcome::none);
        EXPECT_EQ(v.block, "");
        EXPECT_EQ(records.largest, before.largest);
        EXPECT_EQ(records.smallest, before.smallest);
    }
}

TEST(EvaluatePair, NewNegativeRecordAfterEarlierOnes) {
    error_records records{40.0, -10.0};
    // The result -0.5 + 2^-25 is too small in magnitude.
    pair_verdict v = evaluate_result(records, operation::add, 0xC0400000, 0x40000000, 0xBF7FFFFF);
    EXPECT_EQ(v.outcome, record_outcome::record);
    EXPECT_EQ(v.block, separator +
                           "term  : 1 80 400000 (-1.500000e+00) , 0 80 000000 ( 1.000000e+00)\n"
                           "add   : 1 7e 7fffff (-5.000000e-01) , 1 7f 000000 (-5.000000e-01)\n"
                           "                -2.980232e-08 /  1.788139e-07 (-16.666667%) \n");
    EXPECT_EQ(records.largest, 40.0);
    EXPECT_NEAR(records.smallest, -16.666667, 1e-6);
    // The same error again is no record.
    EXPECT_EQ(evaluate_result(records, operation::add, 0xC0400000, 0x40000000, 0xBF7FFFFF).outcome,
              record_outcome::none);
}

TEST(EvaluatePair, PairsReachingTwoToThe127AreNotEvaluated) {
    struct case_ {
        uint32_t a, b;
    };
    // clang-format off
    for (const case_& c : {
             case_{0x7F800000, 0x40000000},  // an operand of exponent 255
             case_{0x40000000, 0xFFFFFFFF},
             case_{0x7F800000, 0xFF800000},  // even when the sum is 0
             case_{0x7F7FFFFF, 0x7F000000},  // a sum beyond the bound
         }) {
        // clang-format on
        error_records records;
        for (uint32_t r : {0x00000000u, 0x40000000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
            result_error e = measure_result(operation::add, c.a, c.b, r);
            EXPECT_EQ(e.err, 0.0);
            EXPECT_EQ(evaluate_result(records, operation::add, c.a, c.b, r).outcome, record_outcome::none)
                << std::hex << c.a << " " << c.b << " " << r;
        }
    }
}

TEST(EvaluatePair, FarOffResultStopsAndPrintsAllDigits) {
    error_records records;
    pair_verdict v = evaluate_result(records, operation::add, 0x40000000, 0x40000000, 0x7FFFFFFF);
    EXPECT_EQ(v.outcome, record_outcome::stop);
    // The percentage, near 1.4e47, is printed in full, not cut off.
    result_error e = measure_result(operation::add, 0x40000000, 0x40000000, 0x7FFFFFFF);
    std::string pct_field = v.block.substr(v.block.rfind('(') + 1);
    EXPECT_EQ(pct_field.substr(pct_field.size() - 11), ".000000%) \n");
    EXPECT_EQ(pct_field.find('.'), 48u);
    EXPECT_DOUBLE_EQ(std::strtod(pct_field.c_str(), nullptr), e.pct);
}

TEST(RecordError, StopsAtOneUnitExactly) {
    struct case_ {
        double pct;
        record_outcome outcome;
        double threshold = 100.0;
    };
    for (const case_& c : {
             case_{100.0, record_outcome::stop},
             case_{-100.0, record_outcome::stop},
             case_{99.999, record_outcome::record},
             case_{-99.999, record_outcome::record},
             case_{std::nextafter(100.0, 0.0), record_outcome::record},
             case_{1e-300, record_outcome::record},
             case_{0.0, record_outcome::none},
             // Another operation's threshold.
             case_{809.99, record_outcome::record, 810.0},
             case_{810.0, record_outcome::stop, 810.0},
             case_{-810.0, record_outcome::stop, 810.0},
             case_{-400.0, record_outcome::record, 810.0},
         }) {
        error_records records{0.0, 0.0, c.threshold};
        EXPECT_EQ(record_error(records, c.pct), c.outcome) << c.pct;
    }
}

// One case or two per operation, each result word the unit's own (see the
// unit's tests), with the error worked out by hand (u = 2^-24): sub is
// counted against the largest magnitude among operands and result, the
// others against the result alone.
TEST(MeasureResult, EachOperationAgainstHandComputedErrors) {
    const double u = std::ldexp(1.0, -24);
    const double eps = 1.19209289550781e-7;
    struct case_ {
        operation op;
        uint32_t a, b, r;
        double err, unit, pct;
    };
    for (const case_& c : {
             // 1 - 1.5 * 2^-23: the subtrahend is cut to 2^-23 first.
             case_{operation::sub, 0x40000000, 0x34C00000, 0x3FFFFFFE, u, eps, 50.0},
             // -1 - 1 = -2 exactly; the operands' signs decide nothing.
             case_{operation::sub, 0xC0000000, 0x40000000, 0xC0800000, 0.0, 2 * eps, 0.0},
             // 1 * 1 = 1 + 2^-22, the FMUL's constant 2 in its last place.
             case_{operation::mul, 0x40000000, 0x40000000, 0x40000002, 4 * u, eps, 200.0},
             // -1 * 1 = -(1 + 2^-22): too large in magnitude, so positive.
             case_{operation::mul, 0xC0000000, 0x40000000, 0xC0000002, 4 * u, eps, 200.0},
             // 1 / 1 = 1 - 9 * 2^-24.
             case_{operation::inv, 0x40000000, 0x7F800000, 0x3FFFFFF7, -9 * u, eps, -450.0},
             // 1 / 1.5 = 11184805 * 2^-24 against 2/3 = 11184810.67 * 2^-24.
             case_{operation::inv, 0x40400000, 0, 0x3FAAAAA5, -(17.0 / 3) * u, 2.0 / 3 * eps, -425.0},
             // sqrt 9 = 3 + 2^-20; -sqrt 9 the same, negative.
             case_{operation::sqrt, 0x41900000, 0, 0x40C00004, 16 * u, 3 * eps, 800.0 / 3},
             case_{operation::sqrt, 0xC1900000, 0, 0xC0C00004, 16 * u, 3 * eps, 800.0 / 3},
             // sqrt 4 = 2 exactly.
             case_{operation::sqrt, 0x41000000, 0xFFFFFFFF, 0x40800000, 0.0, 2 * eps, 0.0},
         }) {
        result_error e = measure_result(c.op, c.a, c.b, c.r);
        std::string name = std::string(info(c.op).option) + " " + std::to_string(c.a);
        EXPECT_TRUE(e.evaluated) << name;
        EXPECT_NEAR(e.err, c.err, 1e-9 * c.unit) << name;
        EXPECT_NEAR(e.unit, c.unit, 1e-12 * c.unit) << name;
        EXPECT_NEAR(e.pct, c.pct, 1e-6) << name;
    }
}

TEST(MeasureResult, OnlyTheOperandsInUseAndTheResultMustBeInRange) {
    struct case_ {
        operation op;
        uint32_t a, b;
        bool evaluated;
    };
    for (const case_& c : {
             case_{operation::sub, 0x40000000, 0x7F800000, false},  // b of exponent 255
             case_{operation::mul, 0x7F000000, 0x40800000, false},  // 2^126 * 2 reaches the bound
             case_{operation::mul, 0x7F000000, 0x40000000, true},
             case_{operation::inv, 0x00000000, 0x40000000, false},  // 1 / 0
             case_{operation::inv, 0x40000000, 0x7F800000, true},   // b is not FINV's
             case_{operation::inv, 0x7F800000, 0x40000000, false},
             case_{operation::sqrt, 0x7F800000, 0x40000000, false},
             case_{operation::sqrt, 0x80000000, 0xFF800000, true},  // sqrt 0
         }) {
        result_error e = measure_result(c.op, c.a, c.b, 0x7FFFFFFF);
        EXPECT_EQ(e.evaluated, c.evaluated) << info(c.op).option << std::hex << " " << c.a << " " << c.b;
        if (!c.evaluated) {
            EXPECT_EQ(e.pct, 0.0);
        }
    }
}

TEST(EvaluateResult, EachOperationHasItsBlock) {
    error_records records;
    pair_verdict v = evaluate_result(records, operation::sub, 0x40000000, 0x34C00000, 0x3FFFFFFE);
    EXPECT_EQ(v.block, separator +
                           "term  : 0 80 000000 ( 1.000000e+00) , 0 69 400000 ( 1.788139e-07)\n"
                           "sub   : 0 7f 7ffffe ( 9.999999e-01) , 0 7f 7ffffd ( 9.999998e-01)\n"
                           "                 5.960464e-08 /  1.192093e-07 (50.000000%) \n");
    // The one-operand operations show both operands all the same.
    v = evaluate_result(records, operation::sqrt, 0x41900000, 0x3F800000, 0x40C00004);
    EXPECT_EQ(v.block, separator +
                           "term  : 0 83 100000 ( 9.000000e+00) , 0 7f 000000 ( 5.000000e-01)\n"
                           "sqrt  : 0 81 400004 ( 3.000001e+00) , 0 81 400000 ( 3.000000e+00)\n"
                           "                 9.536743e-07 /  3.576279e-07 (266.666667%) \n");
    records = {};
    v = evaluate_result(records, operation::mul, 0x40000000, 0x40000000, 0x40000002);
    EXPECT_NE(v.block.find("\nmul   : 0 80 000002 ( 1.000000e+00) , 0 80 000000 ( 1.000000e+00)\n"),
              std::string::npos);
    records = {};
    v = evaluate_result(records, operation::inv, 0x40000000, 0, 0x3FFFFFF7);
    EXPECT_NE(v.block.find("\ninv   : 0 7f 7ffff7 ( 9.999995e-01) , 0 80 000000 ( 1.000000e+00)\n"),
              std::string::npos);
}

TEST(RecordError, OnlyGrowingMagnitudesAreRecords) {
    error_records records;
    EXPECT_EQ(record_error(records, 20.0), record_outcome::record);
    EXPECT_EQ(record_error(records, 10.0), record_outcome::none);
    EXPECT_EQ(record_error(records, -5.0), record_outcome::record);
    EXPECT_EQ(record_error(records, -5.0), record_outcome::none);
    EXPECT_EQ(record_error(records, 20.0), record_outcome::none);
    EXPECT_EQ(record_error(records, 30.0), record_outcome::record);
    EXPECT_EQ(records.largest, 30.0);
    EXPECT_EQ(records.smallest, -5.0);
}

}  // namespace
