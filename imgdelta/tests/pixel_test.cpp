#include "imgdelta/pixel.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

TEST(Pixel, MaxErrorIsTheLargestChannelDifference) {
    EXPECT_EQ(max_error({10, 20, 30}, {12, 15, 30}), 5);
    EXPECT_EQ(max_error({12, 15, 30}, {10, 20, 30}), 5);
    EXPECT_EQ(max_error({7, 7, 7}, {7, 7, 7}), 0);
}

TEST(Pixel, DifferencesOfExtremeValuesDoNotOverflow) {
    EXPECT_EQ(iabs(INT_MIN), 2147483648);
    EXPECT_EQ(max_error({INT_MIN, 0, 0}, {INT_MAX, 0, 0}), 4294967295);
}

TEST(Pixel, UnequalWhenAnyChannelDiffers) {
    EXPECT_TRUE(pixel(1, 2, 3) != pixel(1, 2, 4));
    EXPECT_TRUE(pixel(0, 2, 3) != pixel(1, 2, 3));
    EXPECT_FALSE(pixel(1, 2, 3) != pixel(1, 2, 3));
}

TEST(Pixel, PrintsThreeSignedNumbersWithBlanks) {
    std::ostringstream out;
    out << pixel(0, 12, 255) << '|' << pixel(-5, INT_MIN, INT_MAX);
    EXPECT_EQ(out.str(), "0 12 255|-5 -2147483648 2147483647");
}
