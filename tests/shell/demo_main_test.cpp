#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "platform/system_services.h"
#include "shell/demo_main.h"
#include "run/demo_settings.h"

namespace {
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "halcyone");
    CommandLine c;
    std::string error;
    EXPECT_TRUE(parseCommandLine(int(args.size()), args.data(), &c, &error)) << error;
    return c;
}
}  // namespace

TEST(DemoStart, FlagsChangeTheDialogsDefaults) {
    const struct {
        std::vector<const char*> args;
        int width, height;
        bool fullscreen, music;
        int samples;
    } cases[] = {
        {{"--no-dialog"}, 1024, 768, true, true, 4},
        {{"--no-dialog", "--windowed", "--no-music"}, 1024, 768, false, false, 4},
        {{"--no-dialog", "--fullscreen", "--resolution", "1280x1024", "--fsaa", "0"}, 1280, 1024, true, true, 0},
        {{"--no-dialog", "--fsaa", "2"}, 1024, 768, true, true, 2},
    };
    for (const auto& c : cases) {
        const DemoSettingsRecord s = settingsFromFlags(parse(c.args));
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.fullscreen, c.fullscreen);
        EXPECT_EQ(s.musicEnabled, c.music);
        EXPECT_EQ(s.fsaaSamples, c.samples);
        EXPECT_TRUE(s.runConfirmed);
    }
}

TEST(DemoStart, NeedsADisplayOrAChosenVideoDriver) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    EXPECT_NE(std::string(missingDisplayReason()), "");
    const struct {
        const char* name;
        const char* value;
        bool enough;
    } cases[] = {{"DISPLAY", ":9", true}, {"WAYLAND_DISPLAY", "wayland-0", true},
                 {"SDL_VIDEODRIVER", "offscreen", true}, {"DISPLAY", "", false}};
    for (const auto& c : cases) {
        setenv(c.name, c.value, 1);
        EXPECT_EQ(std::string(missingDisplayReason()).empty(), c.enough) << c.name << "=" << c.value;
        unsetenv(c.name);
    }
}

TEST(DemoStart, TickCountIsMillisecondsSinceBoot) {
    double uptime = 0;
    FILE* f = std::fopen("/proc/uptime", "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fscanf(f, "%lf", &uptime), 1);
    std::fclose(f);
    const std::uint32_t ticks = bootTickCount();
    // /proc/uptime counts suspended time too, like CLOCK_BOOTTIME; it has hundredths of a second.
    EXPECT_NEAR(double(ticks), uptime * 1000.0, 100.0);
}
