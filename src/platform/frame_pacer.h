#pragma once
// Paces frames to the display's refresh with a timer when the swap cannot wait for vertical sync.
// Without it frames would run as fast as the machine allows, and the scenes, which sum the music's
// energy per frame, would cut the camera many times a second.
#include <cstdint>

class FramePacer {
public:
    // refreshHz <= 0 means unknown: 60 Hz is assumed.
    explicit FramePacer(double refreshHz = 60.0);

    double periodSeconds() const { return double(periodNs_) * 1e-9; }

    // The moment the frame shown at nowNs may end: one period after the previous deadline, or one
    // period after now when the previous deadline has already slipped by more than a period (after a
    // slow frame the pacer catches up once instead of rushing several frames).
    std::int64_t nextDeadline(std::int64_t nowNs);

    // Sleeps on the monotonic clock until the next deadline.
    void wait();

private:
    std::int64_t periodNs_;
    std::int64_t deadlineNs_ = -1;
};
