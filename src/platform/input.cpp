/*
 * Reduces SDL's event queue and keyboard state to the few signals a frame loop acts on. A caller
 * drains the queue by calling pollInputEvent until it returns None. Polling also pumps events,
 * which is what refreshes the key state readSeekKeys looks at.
 */
#include "platform/input.h"

#include <SDL.h>

InputEvent pollInputEvent() {
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) return InputEvent::None;
    switch (event.type) {
        case SDL_QUIT: return InputEvent::Quit;
        // Moves, resizes and focus changes give Other, not None, so they do not end a drain loop
        // early.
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
