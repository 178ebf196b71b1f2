#include "imgdelta/compare.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

// The comparison written as plain PPM, then its summary, to one text.
std::string compared(const diff_viewer& viewer, const ppm& first, const ppm& second, double fuzz = 0) {
    std::ostringstream text;
    stream_sink sink(text);
    const auto writer = make_picture_writer(picture_format::plain_ppm, sink);
    print_summary(compare(&viewer, first, second, fuzz, *writer), text);
    return text.str();
}

}  // namespace

TEST(Compare, WritesThePictureThenTheSummary) {
    const ppm first(2, 1, {{0, 0, 0}, {10, 20, 30}});
    const ppm second(2, 1, {{0, 0, 0}, {13, 20, 26}});
    EXPECT_EQ(compared(normal_viewer(), first, second),
              "P3\n2 1 255\n0 0 0\n3 0 4\n"
              "different pixels: 1/2\nmaximum absolute error: 4\n");
}

TEST(Compare, DifferentSizesWriteNothing) {
    const verify_viewer viewer;
    std::ostringstream picture;
    stream_sink sink(picture);
    const auto writer = make_picture_writer(picture_format::plain_ppm, sink);
    const ppm wide(3, 2, std::vector<pixel>(6, {1, 1, 1}));
    const ppm tall(2, 3, std::vector<pixel>(6, {1, 1, 1}));
    const ppm short_of_pixels(3, 2, std::vector<pixel>(5, {1, 1, 1}));
    for (const ppm* other : {&tall, &short_of_pixels}) {
        try {
            compare(&viewer, wide, *other, 0, *writer);
            ADD_FAILURE() << "compared";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "different image size");
        }
    }
    EXPECT_EQ(picture.str(), "");
}

// A pixel pair whose largest channel difference is within the fuzz counts as
// equal everywhere: in the count, the largest error, the sums and the picture.
TEST(Compare, FuzzMakesSmallDifferencesEqual) {
    const ppm first(4, 1, {{10, 10, 10}, {10, 10, 10}, {10, 10, 10}, {10, 10, 10}});
    const ppm second(4, 1, {{13, 13, 13}, {12, 10, 7}, {10, 14, 10}, {10, 10, 10}});
    const struct {
        double fuzz;
        const char* picture;
        std::uint64_t differing;
        std::int64_t max_error, absolute_sum;
    } cases[] = {
        {0, "3 3 3\n2 0 3\n0 4 0\n0 0 0\n", 3, 4, 18},
        {2.9, "3 3 3\n2 0 3\n0 4 0\n0 0 0\n", 3, 4, 18},
        {3, "0 0 0\n0 0 0\n0 4 0\n0 0 0\n", 1, 4, 4},
        {4, "0 0 0\n0 0 0\n0 0 0\n0 0 0\n", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fuzz);
        std::ostringstream text;
        stream_sink sink(text);
        const auto writer = make_picture_writer(picture_format::plain_ppm, sink);
        const normal_viewer viewer;
        const difference counted = compare(&viewer, first, second, c.fuzz, *writer);
        EXPECT_EQ(text.str(), std::string("P3\n4 1 255\n") + c.picture);
        EXPECT_EQ(counted.differing, c.differing);
        EXPECT_EQ(counted.max_error, c.max_error);
        EXPECT_EQ(counted.absolute_sum, static_cast<unsigned __int128>(c.absolute_sum));
    }
}

// Values scale to 16 bits as v * 65535 / max, rounded; equal maximum values
// leave the pictures as they are.
TEST(Compare, DifferentMaximumValuesMeetAt16Bits) {
    ppm eight_bit(4, 1, {{0, 1, 128}, {255, 254, 2}, {300, -1, 7}, {9, 9, 9}}, 255);
    ppm four_bit(4, 1, {{0, 1, 8}, {15, 14, 2}, {-3, 16, 7}, {9, 9, 9}}, 15);
    ppm other_four_bit = four_bit;
    match_scales(four_bit, other_four_bit);
    EXPECT_EQ(four_bit.pixels(), other_four_bit.pixels());
    EXPECT_EQ(four_bit.max_value, 15);

    ppm deep(1, 1, {{1, 2, 65535}}, 65535);
    ppm seven(1, 1, {{1, 3, 7}}, 7);
    match_scales(eight_bit, four_bit);
    match_scales(deep, seven);
    EXPECT_EQ(
        eight_bit.pixels(),
        (std::vector<pixel>{{0, 257, 32896}, {65535, 65278, 514}, {77100, -257, 1799}, {2313, 2313, 2313}}));
    EXPECT_EQ(four_bit.pixels(),
              (std::vector<pixel>{
                  {0, 4369, 34952}, {65535, 61166, 8738}, {-13107, 69904, 30583}, {39321, 39321, 39321}}));
    EXPECT_EQ(deep.pixels(), (std::vector<pixel>{{1, 2, 65535}}));
    // 65535 / 7 = 9362.14...: 9362, 28086.4 rounds down, 65535.
    EXPECT_EQ(seven.pixels(), (std::vector<pixel>{{9362, 28086, 65535}}));
    for (const ppm* p : {&eight_bit, &four_bit, &deep, &seven}) EXPECT_EQ(p->max_value, 65535);
}
