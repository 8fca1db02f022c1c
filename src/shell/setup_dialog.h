#pragma once
// The setup dialog shown before the demo: full screen, music, resolution and anti-aliasing, then Run
// or Quit. Fills DemoSettings; DemoSettings.runConfirmed tells whether to run. Closes the dialog fully
// (display connection included) before returning, so the demo window can open cleanly.

// False when no dialog could be shown at all (no display), with a one-line reason in *error.
#include <string>
bool runSetupDialog(std::string* error);
