// Placeholder until the dialog lands: Run with the defaults.
#include "shell/setup_dialog.h"

#include "shell/demo_settings.h"

bool runSetupDialog(std::string*) {
    DemoSettings.width = 1024;
    DemoSettings.height = 768;
    DemoSettings.fsaaSamples = 4;
    DemoSettings.fullscreen = true;
    DemoSettings.musicEnabled = true;
    DemoSettings.runConfirmed = true;
    return true;
}
