#pragma once
// How much memory the system could give this process now without swapping.
#include <cstdint>

// In bytes: the memory free or held only by caches that the system gives back. 0 when the
// system does not say.
std::int64_t availableMemoryBytes();
