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

// The seeking keys as they are held right now (either shift key counts). The offline renderer and
// tests hand a frame the default: nothing held.
struct SeekKeys {
    bool right = false;
    bool left = false;
    bool shift = false;
};
SeekKeys readSeekKeys();
