/*
 * Feeds saver command lines to the parser and compares the mode, the parent window number and the
 * leftover arguments with a table. A second table holds command lines that must be refused, and
 * the last test tells saver program names from others. Each row is parsed into fresh objects, so
 * no result carries over to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/screen_saver_arguments.h"

namespace {

// parent stays 0 in the rows that are not a preview, even for "/c:5678", whose number is accepted
// and dropped.
struct Case {
    std::vector<std::string> arguments;
    ScreenSaverMode mode;
    std::uintptr_t parent;
    std::vector<std::string> rest;
};

}  // namespace

TEST(ScreenSaverArguments, ReadsEveryFormWindowsAndControlPanelsPass) {
    using M = ScreenSaverMode;
    const Case cases[] = {
        {{}, M::Settings, 0, {}},
        {{"/s"}, M::FullScreen, 0, {}},
        {{"/S"}, M::FullScreen, 0, {}},
        {{"-s"}, M::FullScreen, 0, {}},
        {{"/p", "1234"}, M::Preview, 1234, {}},
        {{"/P:1234"}, M::Preview, 1234, {}},
        {{"-p", "0x1a2B"}, M::Preview, 0x1a2b, {}},
        {{"/c"}, M::Settings, 0, {}},
        {{"/c:5678"}, M::Settings, 0, {}},
        {{"-C:5678"}, M::Settings, 0, {}},
        // What follows the saver's form is left to the ordinary options.
        {{"/s", "--verbose", "--seed", "5"}, M::FullScreen, 0, {"--verbose", "--seed", "5"}},
        {{"/p", "99", "--data", "x"}, M::Preview, 99, {"--data", "x"}},
        {{"--verbose"}, M::Settings, 0, {"--verbose"}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments) joined += a + " ";
        SCOPED_TRACE(joined);
        ScreenSaverArguments parsed;
        std::string error;
        // A failed parse ends the whole test here, since the fields compared below would mean
        // nothing.
        ASSERT_TRUE(parseScreenSaverArguments(c.arguments, &parsed, &error)) << error;
        EXPECT_EQ(parsed.mode, c.mode);
        EXPECT_EQ(parsed.previewParent, c.parent);
        EXPECT_EQ(parsed.rest, c.rest);
    }
}

TEST(ScreenSaverArguments, RefusesWhatNamesNoModeOrNoWindow) {
    // A preview needs a whole, positive number that fits: "12x" has a tail and the row of nines
    // exceeds 64 bits. "/save" shows that a matching first letter is not enough.
    const std::vector<std::vector<std::string>> bad = {
        {"/p"}, {"/p", "abc"}, {"/p:"}, {"/p", "0"}, {"/p", "-5"}, {"/p", "12x"},
        {"/p", "99999999999999999999999"}, {"/x"}, {"/s:12"}, {"/save"},
    };
    for (const std::vector<std::string>& arguments : bad) {
        SCOPED_TRACE(arguments[0] + (arguments.size() > 1 ? " " + arguments[1] : ""));
        ScreenSaverArguments parsed;
        std::string error;
        EXPECT_FALSE(parseScreenSaverArguments(arguments, &parsed, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(ScreenSaverArguments, KnowsTheSaverByItsFileName) {
    EXPECT_TRUE(isScreenSaverProgramName("C:\\Windows\\System32\\halcyone.scr"));
    EXPECT_TRUE(isScreenSaverProgramName("HALCYONE.SCR"));
    EXPECT_FALSE(isScreenSaverProgramName("halcyone.exe"));
    EXPECT_FALSE(isScreenSaverProgramName("halcyone"));
    EXPECT_FALSE(isScreenSaverProgramName("scr"));
    // Only the end of the whole path counts, so a folder ending in .scr does not make a saver.
    EXPECT_FALSE(isScreenSaverProgramName("C:\\x.scr\\halcyone.exe"));
}
