/*
 * Checks the choice of a full-screen mode by exact size, and the text that lists the sizes on
 * offer.
 */
#include "platform/display_modes.h"

#include <gtest/gtest.h>

TEST(DisplayModes, FullScreenTakesOnlyTheExactSize) {
    // The order matters, as the expected results are positions in this list. For 1280x1024, a
    // desktop at 60 Hz picks index 2, while 50 Hz matches no offer and falls back to index 1, the
    // first of that size.
    const std::vector<DisplayModeOffer> display = {{1920, 1080, 60}, {1280, 1024, 75}, {1280, 1024, 60},
                                                   {1024, 768, 75},  {1024, 768, 0},   {800, 600, 60}};
    const struct {
        int width, height, desktopHz, index;
    } cases[] = {
        {1280, 1024, 60, 2},                                             // the desktop's rate when that size has it
        {1280, 1024, 0, 1},                                              // else the first offered
        {1280, 1024, 50, 1}, {1024, 768, 60, 3},   {1024, 700, 60, -1},  // a larger mode is no substitute
        {640, 480, 60, -1},  {2560, 1440, 60, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exactModeIndex(display, c.width, c.height, c.desktopHz), c.index)
            << c.width << "x" << c.height << " at " << c.desktopHz << " Hz";
    EXPECT_EQ(exactModeIndex({}, 1024, 768, 60), -1);
}

TEST(DisplayModes, OfferedSizesNameEachSizeOnce) {
    // Rates are left out, so the two 1280x1024 offers become one entry.
    EXPECT_EQ(offeredSizes({{1280, 1024, 75}, {1280, 1024, 60}, {1024, 768, 60}}), "1280x1024, 1024x768");
    EXPECT_EQ(offeredSizes({{1280, 1024, 0}}), "1280x1024");
    EXPECT_EQ(offeredSizes({}), "none");
}
