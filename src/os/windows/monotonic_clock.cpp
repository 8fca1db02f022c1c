#include "os/monotonic_clock.h"

#include <windows.h>
// mmsystem.h needs windows.h's types first.
#include <mmsystem.h>

#include <algorithm>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

constexpr std::int64_t kNsPerSecond = 1000000000;

std::int64_t counterFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart > 0 ? frequency.QuadPart : 1;
}

// One timer per thread that sleeps, made on its first sleep. A high-resolution one (Windows 10
// 1803 on) wakes within a fraction of a millisecond; an ordinary one, or Sleep(), wakes on the
// system's timer tick, 15.6 ms unless the program asks for 1 ms with timeBeginPeriod, which it then
// does for as long as the thread sleeps this way (the frame pacer's thread: the whole run).
class SleepTimer {
public:
    SleepTimer() {
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (timer_ == nullptr) {
            timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
            fineTicks_ = timeBeginPeriod(1) == TIMERR_NOERROR;
        }
    }
    ~SleepTimer() {
        if (timer_ != nullptr) CloseHandle(timer_);
        if (fineTicks_) timeEndPeriod(1);
    }
    SleepTimer(const SleepTimer&) = delete;
    SleepTimer& operator=(const SleepTimer&) = delete;

    void sleepFor(std::int64_t nanoseconds) {
        const DWORD boundMs = DWORD(std::min<std::int64_t>(nanoseconds / 1000000 + 1000, 0x7FFFFFFF));
        if (timer_ != nullptr) {
            LARGE_INTEGER due{};
            due.QuadPart = -std::max<std::int64_t>(1, nanoseconds / 100);  // negative: relative, in 100 ns
            if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) &&
                WaitForSingleObject(timer_, boundMs) != WAIT_FAILED)
                return;
        }
        Sleep(DWORD(std::min<std::int64_t>((nanoseconds + 999999) / 1000000, 0x7FFFFFFF)));
    }

private:
    HANDLE timer_ = nullptr;
    bool fineTicks_ = false;
};

}  // namespace

std::int64_t monotonicNanoseconds() {
    static const std::int64_t frequency = counterFrequency();
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    // Whole seconds and the rest apart: the count times 10^9 would overflow after a few weeks of
    // uptime at a 10 MHz counter.
    const std::int64_t seconds = counter.QuadPart / frequency;
    const std::int64_t rest = counter.QuadPart % frequency;
    return seconds * kNsPerSecond + rest * kNsPerSecond / frequency;
}

void sleepUntilNanoseconds(std::int64_t nanoseconds) {
    thread_local SleepTimer timer;
    for (std::int64_t now = monotonicNanoseconds(); now < nanoseconds; now = monotonicNanoseconds())
        timer.sleepFor(nanoseconds - now);
}
