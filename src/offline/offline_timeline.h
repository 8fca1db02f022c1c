#pragma once
// Which frames an offline render draws and writes, and how much sound belongs before each. Frame i
// shows demo time i / fps exactly; the sound mixed before frame i is drawn ends at that same instant,
// so each frame's spectrum is the sound heard at its time.
#include <cstdint>

struct OfflineTimeline {
    int fps = 60;
    int sampleRate = 44100;
    // Frames before firstFrame are drawn (the effects build up their state) but not written.
    std::int64_t firstFrame = 0;
    // No frame at or after this one is drawn (--to); the demo's own end may come first.
    std::int64_t endFrame = INT64_MAX;

    // --from and --to in milliseconds; a negative value means not given. Frames whose time lies in
    // [from, to) are written.
    static OfflineTimeline make(int fps, int sampleRate, int fromMs, int toMs);

    // The clock's counter for frame i at ticksPerSecond, rounded to the nearest tick.
    std::int64_t clockTicks(std::int64_t frame, std::int64_t ticksPerSecond) const;
    // Sound frames (one sample per channel) mixed before frame i is drawn.
    std::int64_t soundBefore(std::int64_t frame) const;
    // The number of frames the demo draws when its time line ends at endMs: the loop draws frames
    // until one whose time has reached the end, that one included.
    std::int64_t framesUntil(int endMs) const;
};
