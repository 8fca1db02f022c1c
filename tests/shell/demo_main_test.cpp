/*
 * Turns parsed flags into a settings record and compares it with the expected values. The helper
 * uses the real parser, so a row must also be a valid command line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/demo_settings.h"
#include "shell/command_line.h"
#include "shell/demo_main.h"

namespace {
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "halcyone");
    CommandLine c;
    std::string error;
    // EXPECT, because ASSERT cannot be used in a function that returns a value; a failed parse is
    // reported and the test goes on.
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
