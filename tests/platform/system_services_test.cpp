/*
 * Checks how missing displays and headless video drivers are judged and worded. The answers depend
 * on DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER, which belong to the whole process, so each test
 * sets or unsets the ones it relies on before calling.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system_services.h"

TEST(SystemServices, NeedsADisplayOrAChosenVideoDriver) {
    // With all three cleared here and each case unset after use, every case is judged on one
    // variable alone; an empty DISPLAY counts as none.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    EXPECT_NE(std::string(missingDisplayReason()), "");
    const struct {
        const char* name;
        const char* value;
        bool enough;
    } cases[] = {{"DISPLAY", ":9", true},
                 {"WAYLAND_DISPLAY", "wayland-0", true},
                 {"SDL_VIDEODRIVER", "offscreen", true},
                 {"DISPLAY", "", false}};
    for (const auto& c : cases) {
        setenv(c.name, c.value, 1);
        EXPECT_EQ(std::string(missingDisplayReason()).empty(), c.enough) << c.name << "=" << c.value;
        unsetenv(c.name);
    }
}

// A headless driver passes only if SDL_VIDEODRIVER lists its whole name between commas, in any
// letter case: "x11,Dummy" admits dummy, but "offscreen2" and "offscree" do not admit offscreen.
// The name dummy2 is not a headless driver, so it passes unasked.
TEST(SystemServices, HeadlessDriversOnlyWhenAskedFor) {
    const struct {
        const char* requested;  // SDL_VIDEODRIVER, null for unset
        const char* driver;     // what SDL chose
        bool refused;
    } cases[] = {{nullptr, "x11", false},    {nullptr, "wayland", false},       {nullptr, "offscreen", true},
                 {nullptr, "dummy", true},   {"offscreen", "offscreen", false}, {"x11,offscreen", "offscreen", false},
                 {"x11", "offscreen", true}, {"wayland", "wayland", false},     {nullptr, nullptr, true},
                 {nullptr, "DUMMY", true},   {"OffScreen", "offscreen", false}, {"x11,Dummy", "dummy", false},
                 {nullptr, "dummy2", false}, {"offscreen2", "offscreen", true}, {"offscree", "offscreen", true}};
    for (const auto& c : cases) {
        if (c.requested != nullptr)
            setenv("SDL_VIDEODRIVER", c.requested, 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        EXPECT_EQ(isUnaskedHeadlessDriver(c.driver), c.refused)
            << (c.driver ? c.driver : "no driver") << " with SDL_VIDEODRIVER=" << (c.requested ? c.requested : "");
    }
    unsetenv("SDL_VIDEODRIVER");
}

TEST(SystemServices, UnreachableDisplayNamesIt) {
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":97", 1);
    EXPECT_EQ(unreachableDisplayReason(), "cannot open display \":97\"");
    // The Wayland display is named only while its variable is set, after the X display.
    setenv("WAYLAND_DISPLAY", "wayland-3", 1);
    EXPECT_EQ(unreachableDisplayReason(), "cannot open display \":97\" or Wayland display \"wayland-3\"");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

// The --no-dialog hint depends on WAYLAND_DISPLAY being set, whether or not an X display name is
// passed in.
TEST(SystemServices, DialogWithoutXPointsWaylandUsersToNoDialog) {
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(dialogWithoutXReason(":5"), "cannot open display \":5\"");
    EXPECT_EQ(dialogWithoutXReason("").find("--no-dialog"), std::string::npos);
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_NE(dialogWithoutXReason("").find("--no-dialog"), std::string::npos);
    EXPECT_NE(dialogWithoutXReason(":5").find("--no-dialog"), std::string::npos);
    unsetenv("WAYLAND_DISPLAY");
}
