/*
 * Checks that each size is halved before subtracting: 1024 and 345 give 340, while half their
 * difference would give 339.
 */
#include <gtest/gtest.h>

#include "platform/dialog_window.h"

TEST(DialogWindow, CentringHalvesEachSizeWithIntegerDivision) {
    int x = 0, y = 0;
    centredPosition(1280, 1024, 128, 345, &x, &y);
    EXPECT_EQ(x, 576);
    EXPECT_EQ(y, 340);  // 512 - 172, not 512 - 172.5 rounded
    centredPosition(1025, 769, 121, 315, &x, &y);
    EXPECT_EQ(x, 512 - 60);
    EXPECT_EQ(y, 384 - 157);
}
