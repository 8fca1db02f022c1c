#pragma once
// The setup dialog shown before the demo: full screen, music, resolution and anti-aliasing, then Run
// or Quit. Closes the dialog fully (display connection included) before returning, so the demo window
// can open cleanly.
#include <string>

#include "run/demo_settings.h"  // Required for: DemoSettingsRecord, the viewer's choices

struct SetupDialogResult {
    // False when no dialog could be shown at all (no display), with a one-line reason in error.
    bool shown = false;
    std::string error;
    // The choices; settings.runConfirmed tells whether to run.
    DemoSettingsRecord settings;
};

SetupDialogResult runSetupDialog();
