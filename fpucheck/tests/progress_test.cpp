// The progress line of a bounded run: what it says, and when it is drawn.
#include "fpucheck/progress.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressLine, SaysWhatIsKnown) {
    struct case_ {
        progress_figures figures;
        std::string line;
    };
    for (const case_& c : {
             case_{{1000, 0, 2.0, 0, 1}, "fpucheck: 1000 pairs, 500 pairs/s, 1 record"},
             case_{{1000, 0, 2.0, 10, 3}, "fpucheck: 1000 pairs, 500 pairs/s, 3 records, 8 s left"},
             case_{{1000, 5000, 2.0, 0, 0}, "fpucheck: 1000 of 5000 pairs, 500 pairs/s, 0 records, 8 s left"},
             // The sooner of the two ends.
             case_{{1000, 5000, 2.0, 4, 0}, "fpucheck: 1000 of 5000 pairs, 500 pairs/s, 0 records, 2 s left"},
             case_{{1000, 1000000, 2.0, 4, 0},
                   "fpucheck: 1000 of 1000000 pairs, 500 pairs/s, 0 records, 2 s left"},
             case_{{100, 100, 2.0, 1, 0}, "fpucheck: 100 of 100 pairs, 50 pairs/s, 0 records, 0 s left"},
             case_{{0, 100, 0.0, 0, 0}, "fpucheck: 0 of 100 pairs, 0 pairs/s, 0 records"},
         }) {
        EXPECT_EQ(progress_line(c.figures), c.line);
    }
}

TEST(ProgressMeter, DrawsAfterASecondThenEveryQuarter) {
    progress_meter meter(true);
    EXPECT_FALSE(meter.due(0.0));
    EXPECT_FALSE(meter.due(0.99));
    EXPECT_TRUE(meter.due(1.0));
    testing::internal::CaptureStderr();
    meter.update({10, 0, 1.1, 0, 0});
    EXPECT_FALSE(meter.due(1.2));
    meter.update({20, 0, 1.2, 0, 0});  // not due: nothing drawn
    EXPECT_TRUE(meter.due(1.35));
    meter.clear();
    meter.clear();  // nothing left to erase
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\r\033[Kfpucheck: 10 pairs, 9 pairs/s, 0 records\r\033[K");
}

TEST(ProgressMeter, NotShownDrawsNothing) {
    progress_meter meter(false);
    testing::internal::CaptureStderr();
    for (double t : {0.5, 1.0, 2.0, 60.0}) {
        EXPECT_FALSE(meter.due(t));
        meter.update({100, 0, t, 0, 0});
    }
    meter.clear();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
