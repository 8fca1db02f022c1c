#include "platform/desktop_names.h"

#include <SDL.h>

void setDesktopNames() {
    SDL_SetHint(SDL_HINT_APP_NAME, "Halcyone");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Halcyone");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Mirelight");
    // PipeWire's role names, which its policies (and SDL elsewhere) compare against, are capitalised.
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "Game");
}
