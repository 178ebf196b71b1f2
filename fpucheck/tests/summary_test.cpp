// The figures a bounded run counts, and the summary that shows them.
#include "fpucheck/summary.h"

#include <gtest/gtest.h>

namespace {

TEST(Summary, ShowsEveryFigureOfTheOperationsEvaluated) {
    run_tally tally;
    tally.seed = 42;
    tally.operations = {operation::add, operation::inv};
    tally.tested = 1000;
    tally.seconds = 2.0;
    operation_tally& add = tally.tallies[static_cast<int>(operation::add)];
    add.evaluated = 990;
    add.records.largest = 12.5;
    add.largest = {7, 0x40000000, 0x3F800001};
    operation_tally& inv = tally.tallies[static_cast<int>(operation::inv)];
    inv.evaluated = 1000;
    inv.records = {0.0, -450.0, 810.0};
    inv.smallest = {3, 0x40000000, 0x00000000};
    EXPECT_EQ(summary_text(tally, "all pairs tested"),
              std::string(72, '-') +
                  "\n"
                  "SUMMARY\n"
                  "seed           : 42\n"
                  "pairs tested   : 1000\n"
                  "seconds        : 2.000\n"
                  "rate           : 500 pairs/s\n"
                  "add evaluated  : 990\n"
                  "add largest    : 12.500000% at pair 7 of seed 42: 40000000 3f800001\n"
                  "add smallest   : 0.000000%\n"
                  "add threshold  : 100%\n"
                  "inv evaluated  : 1000\n"
                  "inv largest    : 0.000000%\n"
                  "inv smallest   : -450.000000% at pair 3 of seed 42: 40000000 00000000\n"
                  "inv threshold  : 810%\n"
                  "end            : all pairs tested\n");
}

TEST(Summary, ARunThatEndedAtOnceHasNoRate) {
    run_tally tally;
    EXPECT_NE(summary_text(tally, "failed").find("\nrate           : 0 pairs/s\n"), std::string::npos);
}

TEST(CountResult, CountsPairsInsideTheBoundAndWhereRecordsWereSet) {
    operation_tally tally;
    struct step {
        uint32_t a, b, r;
    };
    const step steps[] = {
        {0x40000000, 0x3F800001, 0x40400000},  // -33 %, a record
        {0x7F800000, 0x40000000, 0x00000000},  // not evaluated
        {0xC0400000, 0x40000000, 0xBF800000},  // exact
        {0x00000000, 0x80000000, 0x00800000},  // +50 %, a record
        {0xC0400000, 0x40000000, 0xBF7FFFFF},  // -16 %, no record
    };
    uint64_t number = 0;
    for (const step& s : steps) {
        pair_verdict verdict = evaluate_result(tally.records, operation::add, s.a, s.b, s.r);
        count_result(tally, verdict, ++number, {s.a, s.b});
    }
    EXPECT_EQ(tally.evaluated, 4u);
    EXPECT_EQ(tally.largest.number, 4u);
    EXPECT_EQ(tally.largest.b, 0x80000000u);
    EXPECT_EQ(tally.smallest.number, 1u);
    EXPECT_EQ(tally.smallest.b, 0x3F800001u);
}

}  // namespace
