#include "platform/foreign_window.h"

// A page has no windows of other programs to draw in: the demo draws only in its own canvas.
struct ForeignWindow::State {};

ForeignWindow::ForeignWindow() = default;
ForeignWindow::~ForeignWindow() = default;

bool ForeignWindow::attach(NativeWindow, std::string* reason) {
    *reason = "a web page has no other program's window to draw in";
    return false;
}

void ForeignWindow::absorbDrawingErrors() {}

bool ForeignWindow::clientSize(int*, int*) { return false; }

const char* foreignWindowVideoDriver() { return "emscripten"; }

NativeWindow screenSaverRootWindow(std::string* reason) {
    *reason = "a web page has no root window";
    return 0;
}
