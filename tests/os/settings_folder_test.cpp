/*
 * Checks that the settings folder comes from an absolute configuration folder first, then from the
 * home folder, and is empty with neither.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "os/settings_folder.h"

TEST(SettingsFolder, FollowsTheXdgRule) {
    EXPECT_EQ(xdgSettingsFolder("/cfg", "/home/u"), "/cfg/halcyone");
    EXPECT_EQ(xdgSettingsFolder("", "/home/u"), "/home/u/.config/halcyone");
    // A relative XDG_CONFIG_HOME is to be ignored.
    EXPECT_EQ(xdgSettingsFolder("cfg", "/home/u"), "/home/u/.config/halcyone");
    EXPECT_EQ(xdgSettingsFolder("", ""), "");
}
