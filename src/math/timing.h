#pragma once
// The time vocabulary of the demo: integer millisecond windows and clamped float shaping functions.

struct TimeWindow {
    int startMs = 0;
    int endMs = 0;
};

// Both ends included.
bool inWindow(int t, const TimeWindow& window);

// 0 at or before the start, 1 at or after the end; a zero-length window never divides.
float windowProgress(int t, const TimeWindow& window);

// 0 unless t > start, 1 from end on, linear between.
float linearRamp(float t, float start, float end);

// sin(progress·kTruncatedPi)·gain clamped to [0, 1]; 0 at both ends and outside the window.
float sineEnvelope(float t, float start, float end, float gain);
