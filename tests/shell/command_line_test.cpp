#include <gtest/gtest.h>

#include <vector>

#include "shell/command_line.h"

namespace {
bool parse(std::vector<const char*> args, CommandLine* c, std::string* error) {
    args.insert(args.begin(), "halcyone");
    return parseCommandLine(int(args.size()), args.data(), c, error);
}
}  // namespace

TEST(CommandLine, NoFlagsMeansTheDialog) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(parse({}, &c, &error));
    EXPECT_TRUE(c.showDialog);
    EXPECT_FALSE(c.offline());
    EXPECT_EQ(c.dataDir, "data");
}

TEST(CommandLine, GoodFlags) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(parse({"--no-dialog", "--windowed", "--resolution", "1280x1024", "--fsaa", "2", "--no-music", "--seed",
                       "4294967295", "--data", "/tmp/m"},
                      &c, &error))
        << error;
    EXPECT_FALSE(c.showDialog);
    EXPECT_FALSE(c.fullscreen);
    EXPECT_EQ(c.width, 1280);
    EXPECT_EQ(c.height, 1024);
    EXPECT_EQ(c.fsaaSamples, 2);
    EXPECT_TRUE(c.noMusic);
    EXPECT_EQ(c.seed, 4294967295u);
    EXPECT_EQ(c.dataDir, "/tmp/m");

    ASSERT_TRUE(
        parse({"--render", "x.mp4", "--fps", "30", "--size", "320x240", "--from", "0", "--to", "2000"}, &c, &error));
    EXPECT_TRUE(c.offline());
    EXPECT_EQ(c.outWidth, 320);
    EXPECT_EQ(c.toMs, 2000);
}

TEST(CommandLine, BadFlagsGiveOneLineErrors) {
    const std::vector<std::vector<const char*>> bad = {{"--bogus"},
                                                       {"--resolution", "800x600"},
                                                       {"--fsaa", "3"},
                                                       {"--fsaa"},
                                                       {"--seed", "-1"},
                                                       {"--seed", "4294967296"},
                                                       {"--seed", "12ab"},
                                                       {"--data"},
                                                       {"--windowed", "--fullscreen"},
                                                       {"--fps", "0"},
                                                       {"--size", "x"},
                                                       {"--render", "a.mp4", "--frames", "d"},
                                                       {"--render", "a.mp4", "--from", "5", "--to", "5"},
                                                       {"--from", "5"}};
    for (const auto& args : bad) {
        CommandLine c;
        std::string error;
        EXPECT_FALSE(parse(args, &c, &error)) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}
