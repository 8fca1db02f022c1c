#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system_services.h"

TEST(SystemServices, NeedsADisplayOrAChosenVideoDriver) {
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

TEST(SystemServices, TickCountIsMillisecondsSinceBoot) {
    double uptime = 0;
    FILE* f = std::fopen("/proc/uptime", "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fscanf(f, "%lf", &uptime), 1);
    std::fclose(f);
    const std::uint32_t ticks = bootTickCount();
    // /proc/uptime counts suspended time too, like CLOCK_BOOTTIME; it has hundredths of a second.
    EXPECT_NEAR(double(ticks), uptime * 1000.0, 100.0);
}
