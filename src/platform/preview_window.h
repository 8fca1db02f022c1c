#pragma once
// A Windows screen saver's preview (/p HWND): a child window of the one the control panel gives,
// covering its client area, for the demo to draw in. SDL subclasses the window it is given, so it
// is given this child, never the panel's own window; the child goes when the panel's window does.
// One implementation per system, chosen by CMake: platform/win32/preview_window.cpp, and
// platform/x11/preview_window.cpp, which has no such thing.
#include <cstdint>
#include <string>

// The child's native handle; 0 with a one-line reason when `parent` names no window or no child
// can be made in it.
std::uint64_t createPreviewWindow(std::uint64_t parent, std::string* reason);
