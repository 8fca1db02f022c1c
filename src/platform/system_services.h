#pragma once
// What the demo asks of the display system besides its window: whether a display can be reached
// at all, and the versions of the toolkits it runs with.
#include <string>

// Why no window can be opened here (no display and no video driver chosen), or empty.
const char* missingDisplayReason();

// True for a video driver that shows nothing (SDL's offscreen and dummy drivers) when SDL_VIDEODRIVER
// did not name it: SDL falls back to one when no display answers, and the demo would play unseen.
bool isUnaskedHeadlessDriver(const char* driver);

// The one-line reason when the display named by DISPLAY (or WAYLAND_DISPLAY) does not answer.
std::string unreachableDisplayReason();

// The one-line reason when the setup dialog, which needs an X server, cannot reach one. displayName
// is the X display tried (empty when DISPLAY is not set). On a Wayland desktop without X it says how
// to start the demo anyway.
std::string dialogWithoutXReason(const std::string& displayName);

// The versions of SDL and FLTK the program runs with, as --version reports them.
std::string sdlVersion();
std::string fltkVersion();
