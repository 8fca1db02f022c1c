/*
 * Reports the client size of a window known only by its handle, until that window disappears.
 * attach stores the handle and uses clientSize as its test, so both agree on what a usable window
 * is. The first failed query sets gone, and later queries then fail at once.
 */
#include "platform/foreign_window.h"

#include "platform/win32/windows_for_gl.h"

// A first cut for Windows: the window is polled each frame. The screen saver's own Windows modes
// (/s, /p HWND) build on it.

struct ForeignWindow::State {
    HWND window = nullptr;
    bool gone = false;
};

ForeignWindow::ForeignWindow() : state_(new State) {}
ForeignWindow::~ForeignWindow() = default;

bool ForeignWindow::attach(NativeWindow window, std::string* reason) {
    state_->window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    int width = 0, height = 0;
    if (!clientSize(&width, &height)) {
        *reason = "no such window: " + std::to_string(static_cast<unsigned long long>(window));
        return false;
    }
    return true;
}

void ForeignWindow::absorbDrawingErrors() {}

bool ForeignWindow::clientSize(int* width, int* height) {
    State& s = *state_;
    RECT rect;
    if (s.gone || s.window == nullptr || !IsWindow(s.window) || !GetClientRect(s.window, &rect)) {
        // Windows may give a destroyed window's handle to a new one, so a failure is final.
        s.gone = true;
        return false;
    }
    *width = int(rect.right - rect.left);
    *height = int(rect.bottom - rect.top);
    return true;
}

const char* foreignWindowVideoDriver() { return "windows"; }

NativeWindow screenSaverRootWindow(std::string* reason) {
    *reason = "there is no root window to draw in on Windows";
    return 0;
}
