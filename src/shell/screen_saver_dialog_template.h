#pragma once
// The screen saver's settings dialog as a table, in the setup dialog's style and size: sound,
// anti-aliasing and the frame cap, then OK or Cancel. The choices are read from and written to
// ScreenSaverSettings by plain functions, so they can be checked without a display.
#include <functional>
#include <vector>

#include "shell/screen_saver_settings.h"
#include "shell/setup_dialog_template.h"

namespace saver_dialog_ids {
constexpr int ok = 1;
constexpr int cancel = 2;
constexpr int sound = 1101;
constexpr int fsaaOff = 1102;
constexpr int fsaa2 = 1103;
constexpr int fsaa4 = 1104;
constexpr int fps20 = 1105;
constexpr int fps30 = 1106;
constexpr int fps60 = 1107;
}  // namespace saver_dialog_ids

const DialogTemplate& screenSaverDialogTemplate();

// The controls to check when the dialog opens on these settings. A frame cap the dialog does not
// offer (a hand-edited file) checks none of its buttons.
std::vector<int> screenSaverDialogChecks(const ScreenSaverSettings& settings);

// What OK does with the controls' states. A radio group with no selected button leaves its field
// as it was.
void readScreenSaverChoices(const std::function<bool(int id)>& selected, ScreenSaverSettings* settings);
