/*
 * Stateless functions that test a time against a window or turn it into a factor from 0 to 1;
 * early returns keep empty windows away from the divisions.
 */
#include "math/timing.h"

#include <cmath>

#include "math/truncated_pi.h"

bool inWindow(int t, const TimeWindow& window) { return window.startMs <= t && t <= window.endMs; }

float windowProgress(int t, const TimeWindow& window) {
    if (t <= window.startMs) return 0.0f;
    if (t >= window.endMs) return 1.0f;
    return float(t - window.startMs) / float(window.endMs - window.startMs);
}

float linearRamp(float t, float start, float end) {
    // Negated so that a NaN t also gives 0.
    if (!(t > start)) return 0.0f;
    if (t >= end) return 1.0f;
    return (t - start) / (end - start);
}

float sineEnvelope(float t, float start, float end, float gain) {
    if (!(start < t && t < end)) return 0.0f;
    const float progress = (t - start) / (end - start);
    const float v = float(std::sin(double(progress * kTruncatedPi)) * gain);
    // A gain of 2 a quarter of the way in gives about 1.41, held at 1.
    if (v < 0.0f) return 0.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}
