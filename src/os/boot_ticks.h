#pragma once
// The tick count that seeds a run when no seed is given.
#include <cstdint>

// Milliseconds since the machine booted, as a 32-bit count (wraps like a tick counter). Not the time
// since the program started, which is nearly the same in every run.
std::uint32_t bootTickCount();
