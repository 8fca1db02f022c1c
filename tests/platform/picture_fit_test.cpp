#include "platform/picture_fit.h"

#include <gtest/gtest.h>

TEST(PictureFit, FourThreePictureFillsOneSideAndCentres) {
    const struct {
        int width, height;
        PictureRect expected;
    } cases[] = {
        {1024, 768, {0, 0, 1024, 768}},  // the window as created: every pixel
        {160, 120, {0, 0, 160, 120}},
        {1200, 600, {200, 0, 800, 600}},   // wide: bars left and right
        {1280, 1024, {0, 32, 1280, 960}},  // tall: bars top and bottom
        {1920, 1080, {240, 0, 1440, 1080}},
        {801, 600, {0, 0, 800, 600}},    // one spare column goes to the right
        {1000, 751, {0, 0, 1000, 750}},  // one spare row goes to the top
        {1, 1, {0, 0, 1, 1}},            // rounded, never empty, never larger
        {0, 600, {0, 0, 0, 0}},          // a window with no area yet
    };
    for (const auto& c : cases) {
        const PictureRect r = fitPicture(c.width, c.height, 4, 3);
        EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(r.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(r.height, c.expected.height) << c.width << "x" << c.height;
    }
}
