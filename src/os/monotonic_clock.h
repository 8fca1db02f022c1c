#pragma once
// A clock that only moves forward, and sleeping until a moment on it: the frame pacer's timer.
#include <cstdint>

std::int64_t monotonicNanoseconds();
// Returns at or after `nanoseconds` on that clock, however often the sleep is interrupted.
void sleepUntilNanoseconds(std::int64_t nanoseconds);
