#include "imgdelta/compare.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

TEST(Compare, WritesThePictureThenTheSummary) {
    const ppm first(2, 1, {{0, 0, 0}, {10, 20, 30}});
    const ppm second(2, 1, {{0, 0, 0}, {13, 20, 26}});
    const normal_viewer viewer;
    std::ostringstream both;
    compare(&viewer, first, second, both, both);
    EXPECT_EQ(both.str(),
              "P3\n2 1 255\n0 0 0\n3 0 4\n"
              "different pixels: 1/2\nmaximum absolute error: 4\n");
}

TEST(Compare, DifferentSizesWriteNothing) {
    const verify_viewer viewer;
    std::ostringstream picture, summary;
    const ppm wide(3, 2, std::vector<pixel>(6, {1, 1, 1}));
    const ppm tall(2, 3, std::vector<pixel>(6, {1, 1, 1}));
    const ppm short_of_pixels(3, 2, std::vector<pixel>(5, {1, 1, 1}));
    for (const ppm* other : {&tall, &short_of_pixels}) {
        try {
            compare(&viewer, wide, *other, picture, summary);
            ADD_FAILURE() << "compared";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "different image size");
        }
    }
    EXPECT_EQ(picture.str(), "");
    EXPECT_EQ(summary.str(), "");
}
