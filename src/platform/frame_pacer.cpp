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

std::int64_t FramePacer::presentAt(std::int64_t nowNs) {
    if (deadlineNs_ < 0 || nowNs > deadlineNs_) {
        deadlineNs_ = nowNs + periodNs_;
        return nowNs;
    }
    const std::int64_t at = deadlineNs_;
    deadlineNs_ += periodNs_;
    return at;
}

void FramePacer::waitToPresent() {
    const std::int64_t now = monotonicNs();
    const std::int64_t at = presentAt(now);
    if (at <= now) return;
    timespec until{};
    until.tv_sec = time_t(at / kNsPerSecond);
    until.tv_nsec = long(at % kNsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}
