#pragma once
// A fixed-size FLTK window that behaves like a Windows modal dialog: marked as a dialog for the
// window manager before it is shown, centred on the desktop with its frame, activated when shown,
// and deaf to Escape unless onKey takes it (FLTK would otherwise take it as "close"). What the window system is told
// comes from platform/native_dialog.h.
#include <FL/Fl_Double_Window.H>

#include <functional>

// Top-left corner that centres an outer window of the given size on a desktop whose right and
// bottom edges are given (each half truncated, as integer division does).
void centredPosition(int desktopRight, int desktopBottom, int outerWidth, int outerHeight, int* x, int* y);

class DialogWindow : public Fl_Double_Window {
public:
    DialogWindow(int width, int height, const char* caption);

    // Creates, centres, maps and activates the window. Needs an open FLTK display.
    void showAsDialog();

    // Key presses the window's children left alone go here first; true means handled.
    std::function<bool(int key, int state)> onKey;

    int handle(int event) override;

private:
    void centreWithFrame();
};
