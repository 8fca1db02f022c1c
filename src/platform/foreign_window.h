#pragma once
// A window that another program made and gave the demo to draw in (a screen saver's window, or
// its preview): whether it exists, its size as it changes, and when it has gone. The demo never
// owns it, never resizes it and selects no input on it.
//
// One implementation per system, chosen by CMake: platform/x11/foreign_window.cpp (Xlib, on a
// display connection of its own) and platform/win32/foreign_window.cpp (IsWindow, GetClientRect).
#include <cstdint>
#include <memory>
#include <string>

// A native window handle: an X11 window id, a Win32 HWND.
using NativeWindow = std::uint64_t;

class ForeignWindow {
public:
    ForeignWindow();
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    // Starts watching the window. False, with a one-line reason, when the handle names no window
    // or the display system cannot be reached.
    bool attach(NativeWindow window, std::string* reason);

    // Once the video system draws in the window: errors that drawing in a window that has just
    // gone may raise are noted here instead of ending the process (Xlib's default on X11).
    void absorbDrawingErrors();

    // The window's client size in pixels right now. False once the window has gone, and for good
    // from then on.
    bool clientSize(int* width, int* height);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The video driver that can draw in such a window ("x11", "windows"), for SDL to use whatever else
// the desktop offers (a Wayland session has no X11 window ids).
const char* foreignWindowVideoDriver();

// The window a screen saver draws in when asked for "the root window": on X11 the one named by
// XSCREENSAVER_WINDOW (hexadecimal from XScreenSaver, decimal from xsecurelock), else the screen's
// root window. 0, with a one-line reason, when there is none.
NativeWindow screenSaverRootWindow(std::string* reason);
