#pragma once
// The viewer's input as the frame loop needs it, read from the window system's event queue.

enum class InputEvent {
    None,              // the queue was empty
    Quit,              // the window was closed (or the program was asked to end)
    Escape,            // ESC pressed (auto-repeats included)
    Space,             // SPACE pressed (auto-repeats included)
    ToggleFullscreen,  // F or F11 pressed: between the window and full screen
    Other,             // anything else, already handled
};

// Takes at most one event off the queue.
InputEvent pollInputEvent();

// A screen saver's own window ends at a touch: from now on any key, any click, a move of the
// pointer by more than a few pixels from where it is now, or the window losing the focus it had is
// a Quit, and once
// woken every later poll is a Quit too (so an event taken by the loading screen still ends the run).
void endOnAnyInput();

// How far the pointer may drift from where it was first seen before it wakes the saver: a mouse on
// a shaking desk moves by a pixel or two.
constexpr int kPointerWakeDistance = 4;

// The pointer's wake rule on its own: the first position seen is the rest position; true once a
// later one is more than kPointerWakeDistance away from it on either axis.
class PointerWake {
public:
    bool movedTo(int x, int y);

private:
    bool seen_ = false;
    int restX_ = 0;
    int restY_ = 0;
};

// The seeking keys as they are held right now (either shift key counts). The offline renderer and
// tests hand a frame the default: nothing held.
struct SeekKeys {
    bool right = false;
    bool left = false;
    bool shift = false;
};
SeekKeys readSeekKeys();
