#include "platform/frame_pacer.h"

#include <cerrno>
#include <ctime>

namespace {
constexpr std::int64_t kNsPerSecond = 1000000000;

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}
}  // namespace

FramePacer::FramePacer(double refreshHz) {
    if (!(refreshHz > 0.0)) refreshHz = 60.0;
    periodNs_ = std::int64_t(double(kNsPerSecond) / refreshHz + 0.5);
    if (periodNs_ < 1) periodNs_ = 1;
}

std::int64_t FramePacer::nextDeadline(std::int64_t nowNs) {
    if (deadlineNs_ < 0 || nowNs - deadlineNs_ > periodNs_)
        deadlineNs_ = nowNs + periodNs_;
    else
        deadlineNs_ += periodNs_;
    return deadlineNs_;
}

void FramePacer::wait() {
    const std::int64_t deadline = nextDeadline(monotonicNs());
    timespec until{};
    until.tv_sec = time_t(deadline / kNsPerSecond);
    until.tv_nsec = long(deadline % kNsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}
