#pragma once
// What to tell the viewer when the display system cannot be reached: worded for each system's own
// display (X11 or Wayland on Linux, the desktop on Windows).
#include <string>

// Why no window can be opened here (no display and no video driver chosen), or empty.
const char* missingDisplayReason();

// The one-line reason when the display named by DISPLAY (or WAYLAND_DISPLAY) does not answer.
std::string unreachableDisplayReason();

// The one-line reason when the setup dialog, which needs an X server, cannot reach one. displayName
// is the X display tried (empty when DISPLAY is not set). On a Wayland desktop without X it says how
// to start the demo anyway.
std::string dialogWithoutXReason(const std::string& displayName);
