/*
 * Checks the set-up dialog's template as plain data, without opening a window. The tests cover the
 * conversion of dialog units to pixels, the controls' bounds, the keyboard order and the reading
 * of the choices. Keyboard steps are pure functions from one control index to the next, so a walk
 * is a list of the labels passed. The choices are read through a callback that says whether a
 * control is checked, for which a set of ids stands in.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/setup_dialog_template.h"

namespace {

namespace ids = setup_dialog_ids;

std::string textAt(int index) { return setupDialogTemplate().controls[index].text; }

// Applies step repeatedly, feeding each result back in, and returns the labels reached. The
// starting control is not listed, and from may be -1 for no control yet.
std::vector<std::string> walk(int from, int steps, int (*step)(const DialogTemplate&, int, bool), bool forward) {
    std::vector<std::string> texts;
    for (int i = 0; i < steps; ++i) {
        from = step(setupDialogTemplate(), from, forward);
        texts.push_back(textAt(from));
    }
    return texts;
}

int indexOf(int id) { return controlIndex(setupDialogTemplate(), id); }

}  // namespace

TEST(SetupDialogTemplate, PixelSizesFollowTheDialogUnits) {
    const DialogTemplate& dialog = setupDialogTemplate();
    EXPECT_STREQ(dialog.caption, "Halcyone");
    // The checks here fit 1.5 pixels per unit across and 1.625 down: 61 * 1.5 = 91.5 gives 92, and
    // 15 * 1.625 = 24.375 gives 24.
    EXPECT_EQ(dialogUnitsToPixelsX(dialog.width), 120);
    EXPECT_EQ(dialogUnitsToPixelsY(dialog.height), 314);
    // Halves round up, as the dialog manager's scaling does: 7 -> 10.5 -> 11 and 149 -> 242.125 -> 242.
    EXPECT_EQ(dialogUnitsToPixelsX(7), 11);
    EXPECT_EQ(dialogUnitsToPixelsY(149), 242);
    EXPECT_EQ(dialogUnitsToPixelsY(15), 24);
    EXPECT_EQ(dialogUnitsToPixelsX(61), 92);
}

TEST(SetupDialogTemplate, EveryControlLiesInsideTheDialog) {
    const DialogTemplate& dialog = setupDialogTemplate();
    ASSERT_EQ(dialog.controlCount, 12);
    for (int i = 0; i < dialog.controlCount; ++i) {
        const DialogControl& c = dialog.controls[i];
        EXPECT_GE(c.x, 0) << c.text;
        EXPECT_GE(c.y, 0) << c.text;
        EXPECT_LE(c.x + c.width, dialog.width) << c.text;
        EXPECT_LE(c.y + c.height, dialog.height) << c.text;
    }
}

TEST(SetupDialogTemplate, TabWalksTheTabStopsInTemplateOrderAndWraps) {
    // Five steps over four tab stops, so the last one shows the wrap back to Run.
    EXPECT_EQ(walk(-1, 5, nextTabStop, true), (std::vector<std::string>{"Run", "Quit", "Fullscreen", "Music", "Run"}));
    EXPECT_EQ(walk(indexOf(ids::run), 4, nextTabStop, false),
              (std::vector<std::string>{"Music", "Fullscreen", "Quit", "Run"}));
    // A radio button reached with the mouse hands Tab on to the next tab stop after it.
    EXPECT_EQ(walk(indexOf(ids::fsaa2), 1, nextTabStop, true), (std::vector<std::string>{"Run"}));
}

TEST(SetupDialogTemplate, ArrowsStayInTheirGroupAndPassOverGroupBoxes) {
    EXPECT_EQ(walk(indexOf(ids::run), 4, nextInGroup, true),
              (std::vector<std::string>{"Quit", "Fullscreen", "Music", "Run"}));
    // The resolution group has two buttons, so three steps go to the other one, back, and to the
    // other again.
    EXPECT_EQ(walk(indexOf(ids::resolution1280), 3, nextInGroup, true),
              (std::vector<std::string>{"1024x768", "1280x1024", "1024x768"}));
    EXPECT_EQ(walk(indexOf(ids::resolution1280), 1, nextInGroup, false), (std::vector<std::string>{"1024x768"}));
    // Going backwards from the first button wraps to the last of the same group and does not leave
    // it.
    EXPECT_EQ(walk(indexOf(ids::fsaaOff), 3, nextInGroup, false),
              (std::vector<std::string>{"4 Samples", "2 Samples", "Off"}));
}

TEST(SetupDialogTemplate, DefaultsAreTheLowResolutionFourSamplesFullScreenAndMusic) {
    std::set<int> checked(std::begin(setupDialogDefaultChecks), std::end(setupDialogDefaultChecks));
    DemoSettingsRecord settings;
    // The record is default-made, so the values checked below come from the default checks
    // together with whatever the reading leaves untouched.
    readRunChoices([&](int id) { return checked.count(id) == 1; }, &settings);
    EXPECT_EQ(settings.width, 1024);
    EXPECT_EQ(settings.height, 768);
    EXPECT_EQ(settings.fsaaSamples, 4);
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_TRUE(settings.musicEnabled);
    EXPECT_FALSE(settings.runConfirmed);  // Run's handler sets it, not the reading
}

TEST(SetupDialogTemplate, RunReadsEachGroupAndLeavesAnEmptyGroupAlone) {
    struct Case {
        std::set<int> checked;
        int width, height, fsaa;
        bool fullscreen, music;
    };
    // The record starts at 640x480 with 8 samples so that an untouched field shows.
    const Case cases[] = {
        {{ids::resolution1280, ids::fsaaOff}, 1280, 1024, 0, false, false},
        {{ids::resolution1024, ids::fsaa2, ids::music}, 1024, 768, 2, false, true},
        {{ids::fullscreen}, 640, 480, 8, true, false},
        // Two selected in one group (not reachable through the dialog): the later one read wins.
        {{ids::fsaaOff, ids::fsaa4, ids::resolution1280, ids::resolution1024}, 1024, 768, 4, false, false},
    };
    for (const Case& c : cases) {
        DemoSettingsRecord settings;
        settings.width = 640;
        settings.height = 480;
        settings.fsaaSamples = 8;
        // Set to the opposite of what is expected: a check box has to be written when it is clear
        // too, unlike a radio group with nothing selected, which leaves its field alone.
        settings.fullscreen = !c.fullscreen;
        settings.musicEnabled = !c.music;
        readRunChoices([&](int id) { return c.checked.count(id) == 1; }, &settings);
        EXPECT_EQ(settings.width, c.width);
        EXPECT_EQ(settings.height, c.height);
        EXPECT_EQ(settings.fsaaSamples, c.fsaa);
        EXPECT_EQ(settings.fullscreen, c.fullscreen);
        EXPECT_EQ(settings.musicEnabled, c.music);
    }
}
