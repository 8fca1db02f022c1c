/*
 * Turns a source's raw readings into seconds on the demo's time line. A source is a set of
 * function pointers plus a context, so the same clock code runs on machine time or on time set by
 * hand. start() chooses the counter or milliseconds and stamps the beginning; update() reads that
 * same source, and timeMs() returns what the last update() stored.
 */
#include "platform/demo_clock.h"

#include <chrono>

namespace {
using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point programStart = SteadyClock::now();

bool systemFrequency(void*, std::uint64_t* ticksPerSecond) {
    *ticksPerSecond = 1000000000u;
    return true;
}
std::uint64_t systemCounter(void*) {
    return std::uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - programStart).count());
}
std::uint32_t systemMilliseconds(void*) {
    return std::uint32_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - programStart).count());
}

bool manualFrequency(void* context, std::uint64_t* ticksPerSecond) {
    auto* m = static_cast<ManualClockSource*>(context);
    *ticksPerSecond = m->ticksPerSecond;
    return m->hasCounter;
}
std::uint64_t manualCounter(void* context) { return static_cast<ManualClockSource*>(context)->ticks; }
std::uint32_t manualMilliseconds(void* context) { return static_cast<ManualClockSource*>(context)->milliseconds; }
}  // namespace

DemoClock demoClock;

ClockSource systemClockSource() { return {systemFrequency, systemCounter, systemMilliseconds, nullptr}; }

// Moves both time bases, so a clock on either one sees the step. Adding 0.5 rounds to nearest:
// 0.0166 s adds 16600 ticks at the default rate and 17 milliseconds. The step must not be
// negative, since the sums are converted to unsigned.
void ManualClockSource::advanceSeconds(double s) {
    ticks += std::uint64_t(s * double(ticksPerSecond) + 0.5);
    milliseconds += std::uint32_t(s * 1000.0 + 0.5);
}

// The source points back at this object, which must stay in place for as long as a clock reads
// from it.
ClockSource ManualClockSource::source() { return {manualFrequency, manualCounter, manualMilliseconds, this}; }

DemoClock::DemoClock() : source_(systemClockSource()) {}
DemoClock::DemoClock(ClockSource source) : source_(source) {}

void DemoClock::start() {
    seconds_ = 0.0f;
    seekOffset_ = 0.0f;
    startStamp_ = 0.0f;
    usesPerformanceCounter_ = true;
    std::uint64_t frequency = 0;
    // A zero frequency also falls back to milliseconds, which avoids dividing by it.
    if (source_.queryFrequency(source_.context, &frequency) && frequency != 0) {
        startStamp_ = float(source_.readCounter(source_.context));
        secondsPerTick_ = float(1.0 / double(frequency));
    } else {
        usesPerformanceCounter_ = false;
        startStamp_ = float(source_.readMilliseconds(source_.context));
    }
}

void DemoClock::update() {
    double elapsed;
    if (usesPerformanceCounter_) {
        elapsed = (double(source_.readCounter(source_.context)) - double(startStamp_)) * double(secondsPerTick_);
    } else {
        elapsed = (double(source_.readMilliseconds(source_.context)) - double(startStamp_)) / 1000.0;
    }
    // The offset joins in here, so a seek shows only from the next update().
    seconds_ = float(double(seekOffset_) + elapsed);
}
