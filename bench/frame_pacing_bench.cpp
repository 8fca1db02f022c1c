// Real-time pacing without vertical sync: frames whose work takes a fixed time (spun on the wall
// clock) paced by the real FramePacer at 60 Hz, sleeping for real. The figure is the ratio of the
// frames per second achieved to what the work allows (at most the refresh), the work measured as it
// really went (the machine's load preempts the spin now and then): 1.0 loses nothing. Beside it, the same frames on a
// simulated clock under the rule the pacer had before (a late frame waited a further period), for comparison. Run:
//   build/release/bench/halcyone_bench --benchmark_filter=Pacing
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/frame_pacer.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kRefreshHz = 60.0;

void spin(std::chrono::microseconds work) {
    const auto until = Clock::now() + work;
    while (Clock::now() < until) {
    }
}

// The former rule on a simulated clock: after the swap, wait until one period after the previous
// deadline, or one period after now when that deadline had slipped by more than a period.
double formerRuleFps(std::int64_t workNs, int frames) {
    const std::int64_t period = std::int64_t(1e9 / kRefreshHz + 0.5);
    std::int64_t now = 0, deadline = -1, first = 0;
    for (int i = 0; i < frames; ++i) {
        now += workNs;  // drawn and swapped
        if (i == 0) first = now;
        deadline = (deadline < 0 || now - deadline > period) ? now + period : deadline + period;
        if (i + 1 < frames) now = std::max(now, deadline);
    }
    return double(frames - 1) / (double(now - first) * 1e-9);
}

// range(0): the frame's work in tenths of a millisecond.
void BM_PacingSyntheticLoad(benchmark::State& state) {
    const std::chrono::microseconds work(state.range(0) * 100);
    const int frames = 40;
    double achieved = 0, allowed = 0;
    for (auto _ : state) {
        FramePacer pacer(kRefreshHz);
        Clock::time_point first, last = Clock::now();
        double workSeconds = 0;
        for (int i = 0; i < frames; ++i) {
            spin(work);
            // What the work really took: under load the spin itself is preempted now and then.
            if (i > 0) workSeconds += std::chrono::duration<double>(Clock::now() - last).count();
            pacer.waitToPresent();
            last = Clock::now();
            if (i == 0) first = last;
        }
        const double seconds = std::chrono::duration<double>(last - first).count();
        achieved = double(frames - 1) / seconds;
        allowed = std::min(kRefreshHz, double(frames - 1) / workSeconds);
        state.SetIterationTime(seconds);
    }
    const double nominal = std::min(kRefreshHz, 1e6 / double(work.count()));
    state.counters["fps"] = achieved;
    state.counters["allowed_fps"] = allowed;
    state.counters["of_allowed"] = achieved / allowed;
    state.counters["former_of_allowed"] = formerRuleFps(std::int64_t(work.count()) * 1000, frames) / nominal;
}
BENCHMARK(BM_PacingSyntheticLoad)
    ->ArgName("work_0.1ms")
    ->Arg(80)
    ->Arg(160)
    ->Arg(200)
    ->Arg(359)
    ->Arg(435)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace
