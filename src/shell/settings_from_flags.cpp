#include "run/demo_settings.h"  // Required for: DemoSettingsRecord
#include "shell/command_line.h"
#include "shell/demo_main.h"

// Apart from the real-time run, so that --print-plan needs nothing of the window and the dialog.
DemoSettingsRecord settingsFromFlags(const CommandLine& c) {
    DemoSettingsRecord s;
    s.width = c.width;
    s.height = c.height;
    s.fsaaSamples = c.fsaaSamples;
    s.fullscreen = c.fullscreenGiven ? c.fullscreen : true;
    s.musicEnabled = !c.noMusic;
    s.runConfirmed = true;
    return s;
}
