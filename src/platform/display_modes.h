#pragma once
// Choosing the full-screen mode among those a display offers, without SDL types, so the choice can be
// tested on made-up displays.
#include <string>
#include <vector>

struct DisplayModeOffer {
    int width = 0;
    int height = 0;
    int refreshHz = 0;  // 0 when the display does not say
};

// The mode to switch to for full screen at exactly width x height: of those that size, the one at
// the desktop's refresh rate, else the first offered. -1 when no mode has that size: a larger mode
// would show the picture in a corner of the screen.
int exactModeIndex(const std::vector<DisplayModeOffer>& modes, int width, int height, int desktopRefreshHz);

// The sizes offered, each once, in the display's order: "1280x1024, 1024x768"; "none" for no mode.
std::string offeredSizes(const std::vector<DisplayModeOffer>& modes);
