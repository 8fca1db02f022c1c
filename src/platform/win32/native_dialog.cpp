#include "platform/native_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <windows.h>

#include <chrono>

namespace {

// The styles FLTK gives a fixed-size window with a title bar: caption, system menu and close box.
constexpr DWORD kDialogStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

constexpr auto kShowWait = std::chrono::seconds(2);

}  // namespace

// FLTK's own calls say all that Windows needs: modal, and not resizable, so that the window gets no
// maximise box and no sizing border.
void prepareDialogWindow(Fl_Window& window) {
    window.set_modal();
    window.size_range(window.w(), window.h(), window.w(), window.h());
}

DialogFrame expectedDialogFrame(Fl_Window&) {
    RECT rect{0, 0, 100, 100};
    if (!AdjustWindowRectEx(&rect, kDialogStyle, FALSE, WS_EX_DLGMODALFRAME)) return {};
    return {int(-rect.left), int(rect.right - 100), int(-rect.top), int(rect.bottom - 100)};
}

// FLTK places the window's client area at x(), y() when it shows it.
void moveDialogWindow(Fl_Window&) {}

void showDialogWindow(Fl_Window& window) {
    // No argv: FLTK would read the demo's options as its own and show an error box for them.
    window.show();
    const auto deadline = std::chrono::steady_clock::now() + kShowWait;
    while (!window.visible() && std::chrono::steady_clock::now() < deadline) Fl::wait(0.01);
}
