/*
 * Reads and sleeps on the same CLOCK_MONOTONIC, so a moment computed from one function suits the
 * other.
 */
#include "os/monotonic_clock.h"

#include <cerrno>
#include <ctime>

namespace {
constexpr std::int64_t kNsPerSecond = 1000000000;
}

std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

void sleepUntilNanoseconds(std::int64_t nanoseconds) {
    timespec until{};
    until.tv_sec = time_t(nanoseconds / kNsPerSecond);
    until.tv_nsec = long(nanoseconds % kNsPerSecond);
    // The deadline is absolute, so waiting again after a signal adds no delay.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}
