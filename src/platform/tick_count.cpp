#include "platform/tick_count.h"

#include <time.h>

std::uint32_t bootTickCountMs() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    // Wraps after about 49 days, like any 32-bit tick count.
    return std::uint32_t(std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u);
}
