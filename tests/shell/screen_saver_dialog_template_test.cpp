/*
 * Checks the saver's settings dialog as plain data, with no window opened. The first test covers
 * the layout, the ids and the arrow-key order. The second turns settings into the list of checked
 * buttons and reads them back through a callback that says whether an id is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "shell/screen_saver_dialog_template.h"

namespace {
namespace ids = saver_dialog_ids;
}  // namespace

TEST(ScreenSaverDialogTemplate, EveryControlLiesInsideTheDialogAndEveryIdIsOnce) {
    const DialogTemplate& dialog = screenSaverDialogTemplate();
    std::set<int> seen;
    for (int i = 0; i < dialog.controlCount; ++i) {
        const DialogControl& c = dialog.controls[i];
        EXPECT_GE(c.x, 0) << c.text;
        EXPECT_GE(c.y, 0) << c.text;
        EXPECT_LE(c.x + c.width, dialog.width) << c.text;
        EXPECT_LE(c.y + c.height, dialog.height) << c.text;
        // Id 0 may be shared by several controls, so only the other ids must be unique.
        if (c.id != 0) {
            EXPECT_TRUE(seen.insert(c.id).second) << c.text;
        }
    }
    for (int id : {ids::ok, ids::cancel, ids::sound, ids::fsaaOff, ids::fsaa2, ids::fsaa4, ids::fps20, ids::fps30,
                   ids::fps60})
        EXPECT_GE(controlIndex(dialog, id), 0) << id;
    // The arrow keys keep to each radio group.
    EXPECT_EQ(nextInGroup(dialog, controlIndex(dialog, ids::fsaa4), true), controlIndex(dialog, ids::fsaaOff));
    // Both ends wrap: forward from the last sample choice gives the first, and backward from 20
    // fps gives 60.
    EXPECT_EQ(nextInGroup(dialog, controlIndex(dialog, ids::fps20), false), controlIndex(dialog, ids::fps60));
}

TEST(ScreenSaverDialogTemplate, OpensOnTheSettingsAndOkReadsThemBack) {
    // Between them the rows choose each sample count (4, 0, 2) and each frame rate (30, 20, 60)
    // once.
    const ScreenSaverSettings cases[] = {
        ScreenSaverSettings(),
        {true, 0, 20},
        {false, 2, 60},
    };
    for (const ScreenSaverSettings& s : cases) {
        const std::vector<int> checks = screenSaverDialogChecks(s);
        const std::set<int> checked(checks.begin(), checks.end());
        // Starts from the opposite sound and from 99, which no button offers, so a field the
        // reader fails to write shows up as a difference.
        ScreenSaverSettings read{!s.sound, 99, 99};
        readScreenSaverChoices([&](int id) { return checked.count(id) == 1; }, &read);
        EXPECT_EQ(read, s);
    }
    // Defaults: silent, 4 samples, 30 fps.
    EXPECT_EQ(screenSaverDialogChecks(ScreenSaverSettings()), (std::vector<int>{ids::fsaa4, ids::fps30}));
    // A hand-edited cap the dialog does not offer stays as it is unless a button is chosen.
    const ScreenSaverSettings edited{false, 4, 45};
    const std::vector<int> checks = screenSaverDialogChecks(edited);
    ScreenSaverSettings read = edited;
    readScreenSaverChoices([&](int id) { return std::find(checks.begin(), checks.end(), id) != checks.end(); }, &read);
    EXPECT_EQ(read.maxFps, 45);
    // Only the 60 fps button reports checked: the cap goes from 45 to 60, while the 4 samples stay
    // because no sample button is chosen.
    readScreenSaverChoices([&](int id) { return id == ids::fps60; }, &read);
    EXPECT_EQ(read, (ScreenSaverSettings{false, 4, 60}));
}
