#include "imgdelta/metrics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two pixels of 8 bits, one equal and one off by (3, 0, 4).
difference one_of_two() {
    difference counted;
    counted.pixels = 2;
    counted.differing = 1;
    counted.max_error = 4;
    counted.absolute_sum = 7;
    counted.square_sum = 25;
    return counted;
}

}  // namespace

TEST(Metrics, Lines) {
    const difference counted = one_of_two();
    EXPECT_EQ(metric_line(metric::ae, counted), "ae: 1");
    EXPECT_EQ(metric_line(metric::pae, counted), "pae: 4 (0.0156863)");
    EXPECT_EQ(metric_line(metric::mae, counted), "mae: 1.16667 (0.00457516)");
    EXPECT_EQ(metric_line(metric::mse, counted), "mse: 4.16667 (6.40779e-05)");
    EXPECT_EQ(metric_line(metric::rmse, counted), "rmse: 2.04124 (0.00800487)");
    EXPECT_EQ(metric_line(metric::psnr, counted), "psnr: 41.9329");
    EXPECT_EQ(metric_line(metric::psnr, difference{.pixels = 2}), "psnr: inf");
}

// The normalised figures are the same whatever the scale of the samples.
TEST(Metrics, NormalisedByTheMaximumValue) {
    difference deep = one_of_two();
    deep.sample_max = 65535;
    deep.max_error *= 257;
    deep.absolute_sum *= 257;
    deep.square_sum *= 257 * 257;
    for (const metric which : {metric::pae, metric::mae, metric::mse, metric::rmse, metric::psnr})
        EXPECT_DOUBLE_EQ(measured(which, deep).normalised, measured(which, one_of_two()).normalised);
    EXPECT_DOUBLE_EQ(measured(metric::mae, deep).value, 7.0 * 257 / 6);
}

// Counts far beyond 64 bits of squares stay exact to the last digits shown.
TEST(Metrics, HugeSums) {
    difference counted;
    counted.pixels = std::uint64_t{1} << 40;
    counted.differing = counted.pixels;
    counted.max_error = 65535;
    counted.sample_max = 65535;
    counted.absolute_sum = static_cast<unsigned __int128>(3 * 65535) << 40;
    counted.square_sum = static_cast<unsigned __int128>(3) * 65535 * 65535 << 40;
    EXPECT_EQ(metric_line(metric::ae, counted), "ae: 1099511627776");
    EXPECT_EQ(metric_line(metric::mae, counted), "mae: 65535 (1)");
    EXPECT_EQ(metric_line(metric::mse, counted), "mse: 4.29484e+09 (1)");
    EXPECT_EQ(metric_line(metric::psnr, counted), "psnr: 0");
}

TEST(Metrics, Names) {
    EXPECT_EQ(metric_named("ae"), metric::ae);
    EXPECT_EQ(metric_named("RMSE"), metric::rmse);
    EXPECT_EQ(metric_named("Psnr"), metric::psnr);
    EXPECT_EQ(metric_named("rms"), std::nullopt);
    EXPECT_EQ(metric_named("maex"), std::nullopt);
    EXPECT_EQ(metric_named(""), std::nullopt);
}
