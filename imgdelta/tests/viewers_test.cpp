#include "imgdelta/viewers.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Viewers, RenderPixelPairs) {
    const normal_viewer normal;
    const enhance_viewer enhance;
    const classify_viewer classify;
    const verify_viewer verify;
    const diff_viewer* const viewers[] = {&normal, &enhance, &classify, &verify};

    constexpr pixel black{0, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, yellow{255, 255, 0}, red{255, 0, 0},
        white{255, 255, 255}, top{INT_MAX, INT_MAX, INT_MAX};
    const struct {
        pixel a, b;
        pixel normal, enhance, classify, verify;  // in the order of `viewers`
    } cases[] = {
        {{10, 20, 30}, {13, 20, 26}, {3, 0, 4}, {30, 0, 40}, red, red},
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 10}, blue, black},
        {{5, 5, 5}, {4, 6, 5}, {1, 1, 0}, {10, 10, 0}, green, black},
        {{5, 5, 5}, {4, 6, 4}, {1, 1, 1}, {10, 10, 10}, green, black},
        {{5, 5, 5}, {7, 5, 5}, {2, 0, 0}, {20, 0, 0}, yellow, yellow},
        {{5, 5, 5}, {7, 6, 6}, {2, 1, 1}, {20, 10, 10}, yellow, yellow},
        {{5, 5, 5}, {7, 7, 5}, {2, 2, 0}, {20, 20, 0}, red, red},  // d = 8
        {{9, 8, 7}, {9, 8, 7}, black, black, black, black},
        // Enhanced channels stop at 255: the picture's header says so.
        {{0, 0, 0}, {255, 255, 255}, white, white, red, red},
        {{100, 100, 100}, {125, 126, 74}, {25, 26, 26}, {250, 255, 255}, red, red},
        // Pixel values are ints: differences and distances of the extremes
        // do not overflow, and a difference beyond int shows as the largest.
        {{INT_MIN, INT_MIN, INT_MIN}, top, top, white, red, red},
        {{-3, INT_MAX, 0}, {3, INT_MAX, -1}, {6, 0, 1}, {60, 0, 10}, red, red},
    };
    for (const auto& c : cases) {
        const pixel expected[] = {c.normal, c.enhance, c.classify, c.verify};
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(viewers[v]->diff(c.a, c.b), expected[v])
                << "viewer " << v << " on " << c.a << " and " << c.b;
    }
}

TEST(Viewers, SquaredDistanceIn64Bits) {
    EXPECT_EQ(squared_distance({10, 20, 30}, {13, 20, 26}), 25);
    EXPECT_EQ(squared_distance({0, 0, 0}, {46341, 46341, 46341}), 3 * 46341LL * 46341);
    EXPECT_EQ(squared_distance({INT_MIN, INT_MIN, INT_MIN}, {INT_MAX, INT_MAX, INT_MAX}), 3LL << 60);
}

// A 16-bit difference picture: enhanced channels stop at 65535, and the
// colours are at full strength for it.
TEST(Viewers, SixteenBitPictures) {
    const pixel a{0, 0, 0}, b{1000, 6553, 7000};
    EXPECT_EQ(make_viewer(viewer_kind::normal, 65535)->diff(a, b), pixel(1000, 6553, 7000));
    EXPECT_EQ(make_viewer(viewer_kind::enhance, 65535)->diff(a, b), pixel(10000, 65530, 65535));
    EXPECT_EQ(make_viewer(viewer_kind::classify, 65535)->diff(a, {0, 0, 1}), pixel(0, 0, 65535));
    EXPECT_EQ(make_viewer(viewer_kind::classify, 65535)->diff(a, {1, 1, 0}), pixel(0, 65535, 0));
    EXPECT_EQ(make_viewer(viewer_kind::verify, 65535)->diff(a, {2, 0, 0}), pixel(65535, 65535, 0));
    EXPECT_EQ(make_viewer(viewer_kind::verify, 65535)->diff(a, b), pixel(65535, 0, 0));
    for (const viewer_kind kind :
         {viewer_kind::normal, viewer_kind::enhance, viewer_kind::classify, viewer_kind::verify}) {
        EXPECT_EQ(make_viewer(kind, 255)->top(), 255);
        EXPECT_EQ(make_viewer(kind, 65535)->top(), 65535);
    }
    EXPECT_EQ(picture_top(1), 255);
    EXPECT_EQ(picture_top(255), 255);
    EXPECT_EQ(picture_top(256), 65535);
}
