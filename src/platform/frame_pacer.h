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

    // The moment the frame finished at nowNs is to be shown. A frame ready before its deadline waits
    // for it and the next deadline is one period later, so quick frames keep to the refresh grid. A
    // frame that missed its deadline (and the first frame) is shown at once and the next deadline is
    // one period after it: a late frame never waits, so a slow scene runs as fast as its work allows.
    std::int64_t presentAt(std::int64_t nowNs);

    // Sleeps on the monotonic clock until presentAt(now); returns at once for a late frame.
    void waitToPresent();

private:
    std::int64_t periodNs_;
    std::int64_t deadlineNs_ = -1;
};
