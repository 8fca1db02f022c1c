#pragma once
// What the window system must be told to treat an FLTK window as a modal dialog, beyond what FLTK
// says itself: the steps of DialogWindow::showAsDialog that differ from one system to the next. Each
// needs an open FLTK display and is called once per window, in this order.
class Fl_Window;

// The frame the window manager puts around a window, in pixels.
struct DialogFrame {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Makes the not yet shown window a fixed-size modal dialog for the window manager, before it can
// ever be seen as an ordinary window (which a window manager may maximise).
void prepareDialogWindow(Fl_Window& window);

// The frame the window manager will put around the prepared window, asked for before it is shown so
// that the whole dialog, title bar included, can be centred; zero when no window manager answers.
DialogFrame expectedDialogFrame(Fl_Window& window);

// Puts the prepared, not yet shown window at its x(), y().
void moveDialogWindow(Fl_Window& window);

// Shows the window and gives it the keyboard; returns once it is on screen, or after a short wait
// when the window system does not say.
void showDialogWindow(Fl_Window& window);
