#include "platform/input.h"

#include <SDL.h>

namespace {

struct AnyInputEnds {
    bool on = false;
    bool woken = false;
    bool focused = false;
    PointerWake pointer;
};
AnyInputEnds anyInput;

// Measured on the desktop rather than in the window: the rest position is taken before the window
// has seen the pointer at all.
bool pointerMoved() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return anyInput.pointer.movedTo(x, y);
}

// Whether the event wakes a screen saver that ends on any input.
bool wakes(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN: return true;
        case SDL_MOUSEMOTION: return pointerMoved();
        case SDL_WINDOWEVENT:
            // Focus that was never had cannot be lost: a desktop may give none to begin with.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) anyInput.focused = true;
            return event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && anyInput.focused;
        default: return false;
    }
}

}  // namespace

bool PointerWake::movedTo(int x, int y) {
    if (!seen_) {
        seen_ = true;
        restX_ = x;
        restY_ = y;
        return false;
    }
    return x - restX_ > kPointerWakeDistance || restX_ - x > kPointerWakeDistance || y - restY_ > kPointerWakeDistance ||
           restY_ - y > kPointerWakeDistance;
}

void endOnAnyInput() {
    anyInput.on = true;
    pointerMoved();  // where the pointer rests
}

InputEvent pollInputEvent() {
    if (anyInput.woken) return InputEvent::Quit;
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) return InputEvent::None;
    if (anyInput.on && wakes(event)) {
        anyInput.woken = true;
        return InputEvent::Quit;
    }
    switch (event.type) {
        case SDL_QUIT: return InputEvent::Quit;
        case SDL_WINDOWEVENT: return event.window.event == SDL_WINDOWEVENT_CLOSE ? InputEvent::Quit : InputEvent::Other;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE) return InputEvent::Escape;
            if (event.key.keysym.sym == SDLK_SPACE) return InputEvent::Space;
            // A held key would flip the window back and forth.
            if ((event.key.keysym.sym == SDLK_f || event.key.keysym.sym == SDLK_F11) && event.key.repeat == 0)
                return InputEvent::ToggleFullscreen;
            return InputEvent::Other;
        default: return InputEvent::Other;
    }
}

SeekKeys readSeekKeys() {
    SeekKeys keys;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    if (state == nullptr) return keys;
    keys.right = state[SDL_SCANCODE_RIGHT] != 0;
    keys.left = state[SDL_SCANCODE_LEFT] != 0;
    keys.shift = state[SDL_SCANCODE_LSHIFT] != 0 || state[SDL_SCANCODE_RSHIFT] != 0;
    return keys;
}
