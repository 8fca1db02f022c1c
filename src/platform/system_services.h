#pragma once
// What the demo asks of the system besides its window: the boot tick count that seeds a run, and
// whether a display can be reached at all.
#include <cstdint>
#include <string>

// Milliseconds since the machine booted, as a 32-bit count (wraps like a tick counter).
std::uint32_t bootTickCount();

// Why no window can be opened here (no display and no video driver chosen), or empty.
const char* missingDisplayReason();

// The versions of SDL and FLTK the program runs with, as --version reports them.
std::string sdlVersion();
std::string fltkVersion();
