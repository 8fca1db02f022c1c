/*
 * Follows a window over an X connection of its own, and finds the window a screen saver is to draw
 * in. attach opens the connection, installs the error handler and then tests the window through
 * clientSize, which also serves for later polling. The handler reports to clientSize through
 * xErrorSeen. Once a query has failed, gone makes later ones fail without asking the server.
 */
#include "platform/foreign_window.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Xlib's error handler is one for the whole process. Ours notes the error and carries on, where
// Xlib's own prints a report and ends the process: a screen saver's window may go at any moment,
// and the next request naming it then fails.
volatile bool xErrorSeen = false;

int noteXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

// Hexadecimal with 0x, else decimal; 0 for anything else.
NativeWindow parseWindowName(const char* text) {
    if (text == nullptr || *text == '\0') return 0;
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = hex ? text + 2 : text;
    // strtoull accepts a sign and would turn -1 into a huge value, so a sign here is refused.
    if (*digits == '\0' || *digits == '-' || *digits == '+') return 0;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(digits, &end, hex ? 16 : 10);
    while (*end == ' ' || *end == '\n') ++end;
    // Overflow shows only in errno, which is why it is cleared above. "12ab" stops at the a and
    // gives 0, while "0x1f" gives 31.
    if (errno != 0 || *end != '\0') return 0;
    return NativeWindow(value);
}

}  // namespace

struct ForeignWindow::State {
    Display* display = nullptr;
    Window window = 0;
    bool gone = false;
};

ForeignWindow::ForeignWindow() : state_(new State) {}

ForeignWindow::~ForeignWindow() {
    if (state_->display != nullptr) XCloseDisplay(state_->display);
}

bool ForeignWindow::attach(NativeWindow window, std::string* reason) {
    State& s = *state_;
    if (s.display == nullptr) s.display = XOpenDisplay(nullptr);
    if (s.display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        *reason = std::string("cannot open display \"") + (name != nullptr ? name : "") + "\"";
        return false;
    }
    // Installed before the first query: with Xlib's default handler a bad window ID would end the
    // process.
    XSetErrorHandler(noteXError);
    s.window = Window(window);
    int width = 0, height = 0;
    // Where Window is narrower than NativeWindow, an ID that loses bits is refused instead of
    // naming some other window.
    if (Window(window) != window || !clientSize(&width, &height)) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(window));
        *reason = std::string("no window ") + hex + " on this display";
        return false;
    }
    return true;
}

void ForeignWindow::absorbDrawingErrors() { XSetErrorHandler(noteXError); }

bool ForeignWindow::clientSize(int* width, int* height) {
    State& s = *state_;
    if (s.gone || s.display == nullptr) return false;
    // Cleared first, so that a drawing error noted earlier does not mark the window as gone.
    xErrorSeen = false;
    XWindowAttributes attributes;
    std::memset(&attributes, 0, sizeof attributes);
    const Status ok = XGetWindowAttributes(s.display, s.window, &attributes);
    if (ok == 0 || xErrorSeen) {
        s.gone = true;
        return false;
    }
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

const char* foreignWindowVideoDriver() { return "x11"; }

NativeWindow screenSaverRootWindow(std::string* reason) {
    const char* named = std::getenv("XSCREENSAVER_WINDOW");
    if (named != nullptr && *named != '\0') {
        const NativeWindow window = parseWindowName(named);
        if (window == 0) *reason = std::string("XSCREENSAVER_WINDOW names no window: \"") + named + "\"";
        return window;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        *reason = std::string("cannot open display \"") + (name != nullptr ? name : "") + "\"";
        return 0;
    }
    // The root window belongs to the server, so its ID stays valid after this connection closes.
    const NativeWindow root = NativeWindow(DefaultRootWindow(display));
    XCloseDisplay(display);
    return root;
}
