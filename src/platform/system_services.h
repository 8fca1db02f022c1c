#pragma once
// What the demo asks of the display system besides its window: whether a display can be reached
// at all, and the versions of the toolkits it runs with.
#include <string>

#include "platform/display_reasons.h"

// True for a video driver that shows nothing (SDL's offscreen and dummy drivers) when SDL_VIDEODRIVER
// did not name it: SDL falls back to one when no display answers, and the demo would play unseen.
bool isUnaskedHeadlessDriver(const char* driver);

// The versions of SDL and FLTK the program runs with, as --version reports them.
std::string sdlVersion();
std::string fltkVersion();
