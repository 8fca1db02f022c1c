/*
 * Milliseconds since boot, cut to 32 bits: wraps after about 49.7 days.
 */
#include "os/boot_ticks.h"

#include <windows.h>

std::uint32_t bootTickCount() { return std::uint32_t(GetTickCount64()); }
