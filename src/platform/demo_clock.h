#pragma once
// The demo's time line: float seconds since start() plus a seek offset the viewer moves with the
// arrow keys. Read once per frame; seeking moves the pictures, never the songs.
#include <cstdint>

// Where the clock reads its time. The program uses the machine's monotonic clock; tests and the
// offline renderer set the time by hand through ManualClockSource.
struct ClockSource {
    // False when there is no high-resolution counter; the clock then reads milliseconds instead.
    bool (*queryFrequency)(void* context, std::uint64_t* ticksPerSecond);
    std::uint64_t (*readCounter)(void* context);
    std::uint32_t (*readMilliseconds)(void* context);
    void* context;
};

// A monotonic nanosecond counter that starts near zero at program start, so the counter value kept
// as a float start stamp carries no sizeable rounding; and milliseconds on the same base.
ClockSource systemClockSource();

// A clock source moved by hand.
struct ManualClockSource {
    std::uint64_t ticks = 0;
    std::uint64_t ticksPerSecond = 1000000;  // microseconds
    bool hasCounter = true;
    std::uint32_t milliseconds = 0;

    void advanceSeconds(double s);
    ClockSource source();
};

class DemoClock {
public:
    DemoClock();
    explicit DemoClock(ClockSource source);

    void setSource(ClockSource source) { source_ = source; }

    void start();
    void update();
    void seek(float deltaSeconds) { seekOffset_ += deltaSeconds; }
    float timeMs() const { return seconds_ * 1000.0f; }

    float seekOffset() const { return seekOffset_; }
    bool usesPerformanceCounter() const { return usesPerformanceCounter_; }

private:
    ClockSource source_;
    bool usesPerformanceCounter_ = false;
    float secondsPerTick_ = 0.0f;
    float startStamp_ = 0.0f;
    float seconds_ = 0.0f;
    float seekOffset_ = 0.0f;
};

extern DemoClock demoClock;
