#pragma once
// The viewer's choices from the setup dialog (or the command line).

struct DemoSettingsRecord {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool musicEnabled = true;
    int fsaaSamples = 0;
    bool runConfirmed = false;
};

extern DemoSettingsRecord DemoSettings;
