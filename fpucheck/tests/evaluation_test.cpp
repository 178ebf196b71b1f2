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
    pair_verdict v = evaluate_pair(records, 0x40000000, 0x3F800001, 0x40400000);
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
    pair_verdict v = evaluate_pair(records, 0x00000000, 0x80000000, 0x00800000);
    EXPECT_EQ(v.outcome, record_outcome::record);
    // dtol(0.0) is the word for 2^-127: fields 0, 01, 000000.
    EXPECT_EQ(v.block, separator +
                           "term  : 0 00 000000 ( 0.000000e+00) , 1 00 000000 ( 0.000000e+00)\n"
                           "add   : 0 01 000000 ( 5.877472e-39) , 0 01 000000 ( 0.000000e+00)\n"
                           "                 5.877472e-39 /  1.175494e-38 (50.000000%) \n");
    sum_error e = measure_sum(0x00000000, 0x80000000, 0x00800000);
    EXPECT_EQ(e.unit, 1.17549435082229e-38);
    EXPECT_NEAR(e.pct, 50.0, 1e-9);
}

TEST(EvaluatePair, ExactResultIsNeverReported) {
    // -1.5 + 1 = -0.5, at the start of a run and after records.
    for (error_records records : {error_records{}, error_records{50.0, -50.0}}) {
        error_records before = records;
        pair_verdict v = evaluate_pair(records, 0xC0400000, 0x40000000, 0xBF800000);
        EXPECT_EQ(v.outcome, record_outcome::none);
        EXPECT_EQ(v.block, "");
        EXPECT_EQ(records.largest, before.largest);
        EXPECT_EQ(records.smallest, before.smallest);
    }
}

TEST(EvaluatePair, NewNegativeRecordAfterEarlierOnes) {
    error_records records{40.0, -10.0};
    // The result -0.5 + 2^-25 is too small in magnitude.
    pair_verdict v = evaluate_pair(records, 0xC0400000, 0x40000000, 0xBF7FFFFF);
    EXPECT_EQ(v.outcome, record_outcome::record);
    EXPECT_EQ(v.block, separator +
                           "term  : 1 80 400000 (-1.500000e+00) , 0 80 000000 ( 1.000000e+00)\n"
                           "add   : 1 7e 7fffff (-5.000000e-01) , 1 7f 000000 (-5.000000e-01)\n"
                           "                -2.980232e-08 /  1.788139e-07 (-16.666667%) \n");
    EXPECT_EQ(records.largest, 40.0);
    EXPECT_NEAR(records.smallest, -16.666667, 1e-6);
    // The same error again is no record.
    EXPECT_EQ(evaluate_pair(records, 0xC0400000, 0x40000000, 0xBF7FFFFF).outcome, record_outcome::none);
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
            sum_error e = measure_sum(c.a, c.b, r);
            EXPECT_EQ(e.err, 0.0);
            EXPECT_EQ(evaluate_pair(records, c.a, c.b, r).outcome, record_outcome::none)
                << std::hex << c.a << " " << c.b << " " << r;
        }
    }
}

TEST(EvaluatePair, FarOffResultStopsAndPrintsAllDigits) {
    error_records records;
    pair_verdict v = evaluate_pair(records, 0x40000000, 0x40000000, 0x7FFFFFFF);
    EXPECT_EQ(v.outcome, record_outcome::stop);
    // The percentage, near 1.4e47, is printed in full, not cut off.
    sum_error e = measure_sum(0x40000000, 0x40000000, 0x7FFFFFFF);
    std::string pct_field = v.block.substr(v.block.rfind('(') + 1);
    EXPECT_EQ(pct_field.substr(pct_field.size() - 11), ".000000%) \n");
    EXPECT_EQ(pct_field.find('.'), 48u);
    EXPECT_DOUBLE_EQ(std::strtod(pct_field.c_str(), nullptr), e.pct);
}

TEST(RecordError, StopsAtOneUnitExactly) {
    struct case_ {
        double pct;
        record_outcome outcome;
    };
    for (const case_& c : {
             case_{100.0, record_outcome::stop},
             case_{-100.0, record_outcome::stop},
             case_{99.999, record_outcome::record},
             case_{-99.999, record_outcome::record},
             case_{std::nextafter(100.0, 0.0), record_outcome::record},
             case_{1e-300, record_outcome::record},
             case_{0.0, record_outcome::none},
         }) {
        error_records records;
        EXPECT_EQ(record_error(records, c.pct), c.outcome) << c.pct;
    }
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
