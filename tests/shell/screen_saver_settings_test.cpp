/*
 * Checks how the screen saver settings are parsed, formatted, loaded and saved, using in-memory
 * text first and then real files in a scratch directory. Parsing reports failure through its
 * return value and an error string, while loading returns usable settings whatever happens and
 * explains itself in a warning. Results are compared as whole structs, so one wrong field fails a
 * case. Expected messages are matched as substrings, which leaves the surrounding wording free to
 * change.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/screen_saver_settings.h"
#include "support/scratch_dir.h"

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before a test
// loads it. Binary mode keeps line ends as given.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Binary mode keeps "\r\n" visible to the exact comparison in the save test. A file that cannot be
// opened reads as "".
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ScreenSaverSettings settings(bool sound, int fsaa, int fps) {
    ScreenSaverSettings s;
    s.sound = sound;
    s.fsaaSamples = fsaa;
    s.maxFps = fps;
    return s;
}

}  // namespace

TEST(ScreenSaverSettings, ReadsWhatTheDialogWritesAndWhatAHandEditLeaves) {
    struct Case {
        const char* text;
        ScreenSaverSettings expected;
    };
    // Keys left out take the defaults: no sound, 4 samples, 30 fps. In the fourth case sound=7 is
    // skipped because it belongs to [Other], so only max-fps changes; the last case shows that
    // keys before any header count too.
    const Case cases[] = {
        {"", ScreenSaverSettings()},
        {"[Halcyone]\r\nsound=1\r\nfsaa=0\r\nmax-fps=60\r\n", settings(true, 0, 60)},
        // Spaces, comments, no final line end, keys of another section and of a later version.
        {"; mine\n[Halcyone]\n  fsaa = 2 # less\nmax-fps=1", settings(false, 2, 1)},
        {"[Other]\nsound=7\n[ Halcyone ]\nmax-fps=240\nshimmer=3\n", settings(false, 4, 240)},
        {"sound=1\n", settings(true, 4, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from non-default values, so a parser that left missing keys untouched would fail.
        ScreenSaverSettings read = settings(true, 2, 99);
        std::string error;
        ASSERT_TRUE(parseScreenSaverSettings(c.text, &read, &error)) << error;
        EXPECT_EQ(read, c.expected);
    }
    // Every field differs from its default, so one lost in the round trip shows up.
    const ScreenSaverSettings chosen = settings(true, 2, 20);
    ScreenSaverSettings back;
    std::string error;
    ASSERT_TRUE(parseScreenSaverSettings(formatScreenSaverSettings(chosen), &back, &error));
    EXPECT_EQ(back, chosen);
}

TEST(ScreenSaverSettings, AMalformedFileGivesTheDefaultsAndNamesItsLine) {
    struct Case {
        // A std::string, because the last case contains a NUL byte: its length of 11 is the 8
        // bytes of "sound=1\n" plus three control bytes.
        std::string text;
        const char* reason;
    };
    // 0 and 241 lie just outside the frame rates 1 and 240 accepted above. Blank lines count
    // towards the reported line number.
    const Case cases[] = {
        {"[Halcyone]\nsound=yes\n", "line 2: sound is 'yes'"},
        {"fsaa=3\n", "line 1: fsaa is '3'"},
        {"max-fps=0\n", "max-fps is '0'"},
        {"max-fps=241\n", "max-fps is '241'"},
        {"max-fps=-5\n", "max-fps is '-5'"},
        {"max-fps=\n", "max-fps is ''"},
        {"max-fps=99999999999\n", "max-fps is '99999999999'"},
        {"\n\njust words\n", "line 3: not a 'key=value' line"},
        {"[Halcyone\n", "line 1: a section header"},
        {"=1\n", "line 1: not a 'key=value'"},
        {std::string("sound=1\n\0\x01\x02", 11), "line 2: not text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScreenSaverSettings read = settings(true, 2, 99);
        std::string error;
        EXPECT_FALSE(parseScreenSaverSettings(c.text, &read, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(read, ScreenSaverSettings());
    }
}

TEST(ScreenSaverSettings, LoadsQuietlyWhenNeverSavedAndWarnsOnceForAFileItCannotUse) {
    ScratchDir dir;
    // Starts non-empty to prove that a quiet load clears an old warning.
    std::string warning = "stale";
    EXPECT_EQ(loadScreenSaverSettings(dir.file("none.ini"), &warning), ScreenSaverSettings());
    EXPECT_EQ(warning, "");

    writeText(dir.file("bad.ini"), "[Halcyone]\nfsaa=8\n");
    EXPECT_EQ(loadScreenSaverSettings(dir.file("bad.ini"), &warning), ScreenSaverSettings());
    EXPECT_NE(warning.find(dir.file("bad.ini") + ", line 2: fsaa is '8'"), std::string::npos) << warning;
    EXPECT_NE(warning.find("using the defaults"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);

    ASSERT_EQ(mkdir(dir.file("folder.ini").c_str(), 0755), 0);
    EXPECT_EQ(loadScreenSaverSettings(dir.file("folder.ini"), &warning), ScreenSaverSettings());
    EXPECT_NE(warning.find("cannot read the screen saver settings"), std::string::npos) << warning;

    // 102400 spaces contain no bad key or value, so size is the only complaint.
    writeText(dir.file("huge.ini"), std::string(100 * 1024, ' '));
    EXPECT_EQ(loadScreenSaverSettings(dir.file("huge.ini"), &warning), ScreenSaverSettings());
    EXPECT_NE(warning.find("too large"), std::string::npos) << warning;

    if (geteuid() != 0) {  // root reads a file whatever its mode
        writeText(dir.file("locked.ini"), "sound=1\n");
        ASSERT_EQ(chmod(dir.file("locked.ini").c_str(), 0), 0);
        EXPECT_EQ(loadScreenSaverSettings(dir.file("locked.ini"), &warning), ScreenSaverSettings());
        EXPECT_NE(warning.find("cannot read"), std::string::npos) << warning;
    }
}

TEST(ScreenSaverSettings, SavesWholeIntoANewFolderAndReplacesTheOldFile) {
    ScratchDir dir;
    // Neither "deep" nor "Halcyone" exists yet, so saving must create both levels.
    const std::string path = dir.file("deep/Halcyone/screensaver.ini");
    std::string error;
    ASSERT_TRUE(saveScreenSaverSettings(path, settings(true, 0, 20), &error)) << error;
    std::string warning;
    EXPECT_EQ(loadScreenSaverSettings(path, &warning), settings(true, 0, 20));
    EXPECT_EQ(warning, "");
    ASSERT_TRUE(saveScreenSaverSettings(path, settings(false, 2, 60), &error)) << error;
    EXPECT_EQ(readText(path), "[Halcyone]\r\nsound=0\r\nfsaa=2\r\nmax-fps=60\r\n");
    // Nothing but the file is left beside it.
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);

    // A file where the folder should be: one line, and the old settings stay as they were.
    writeText(dir.file("blocked"), "x");
    EXPECT_FALSE(saveScreenSaverSettings(dir.file("blocked/screensaver.ini"), settings(true, 0, 20), &error));
    EXPECT_NE(error.find("cannot save the screen saver settings"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(readText(dir.file("blocked")), "x");
}
