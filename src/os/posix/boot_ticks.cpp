/*
 * Counts milliseconds since boot in 32 bits, so it wraps to 0 after about 49.7 days.
 */
#include "os/boot_ticks.h"

#include <ctime>

std::uint32_t bootTickCount() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u);
}
