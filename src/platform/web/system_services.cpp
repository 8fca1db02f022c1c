#include "platform/system_services.h"

#include <SDL.h>

// The canvas is SDL's only display here, and the page chose to show it.
bool isUnaskedHeadlessDriver(const char*) { return false; }

std::string sdlVersion() {
    SDL_version linked;
    SDL_GetVersion(&linked);
    return "SDL " + std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
           std::to_string(linked.patch);
}

// No setup dialog in a browser, so no FLTK.
std::string fltkVersion() { return "no FLTK (no setup dialog in a browser)"; }
