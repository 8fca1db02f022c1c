/*
 * Integer conversions from milliseconds and frame numbers to frames, clock ticks and sound, each
 * computed from zero so that rounding errors never add up over frames.
 */
#include "offline/offline_timeline.h"

OfflineTimeline OfflineTimeline::make(int fps, int sampleRate, int fromMs, int toMs) {
    OfflineTimeline t;
    t.fps = fps;
    t.sampleRate = sampleRate;
    // The first frame at or after from, the first at or after to: ceil(ms * fps / 1000).
    if (fromMs > 0) t.firstFrame = (std::int64_t(fromMs) * fps + 999) / 1000;
    if (toMs >= 0) t.endFrame = (std::int64_t(toMs) * fps + 999) / 1000;
    return t;
}

std::int64_t OfflineTimeline::clockTicks(std::int64_t frame, std::int64_t ticksPerSecond) const {
    return (frame * ticksPerSecond + fps / 2) / fps;
}

// Rounded down: 44100 Hz at 24 fps gives 1837, then 3675, so steps vary by one.
std::int64_t OfflineTimeline::soundBefore(std::int64_t frame) const { return frame * sampleRate / fps; }

std::int64_t OfflineTimeline::framesUntil(int endMs) const {
    if (endMs <= 0) return 1;
    return (std::int64_t(endMs) * fps + 999) / 1000 + 1;
}
