/*
 * Spaces frames one refresh period apart by keeping a single deadline that each presented frame
 * moves on.
 */
#include "platform/frame_pacer.h"

#include "os/monotonic_clock.h"

namespace {
constexpr std::int64_t kNsPerSecond = 1000000000;
}  // namespace

FramePacer::FramePacer(double refreshHz) {
    // Written as a negation so that NaN also becomes 60.
    if (!(refreshHz > 0.0)) refreshHz = 60.0;
    periodNs_ = std::int64_t(double(kNsPerSecond) / refreshHz + 0.5);
    if (periodNs_ < 1) periodNs_ = 1;
}

std::int64_t FramePacer::presentAt(std::int64_t nowNs) {
    // With a period of 100, frames ready at 0, 40 and 250 are shown at 0, 100 and 250, leaving the
    // deadline at 350.
    if (deadlineNs_ < 0 || nowNs > deadlineNs_) {
        deadlineNs_ = nowNs + periodNs_;
        return nowNs;
    }
    const std::int64_t at = deadlineNs_;
    deadlineNs_ += periodNs_;
    return at;
}

void FramePacer::waitToPresent() {
    const std::int64_t now = monotonicNanoseconds();
    const std::int64_t at = presentAt(now);
    if (at > now) sleepUntilNanoseconds(at);
}
