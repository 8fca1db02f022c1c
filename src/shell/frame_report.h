#pragma once
// The frame statistics of a real-time run, one set per effect, as --verbose prints them at exit.
#include <cstdio>
#include <string>

#include "math/frame_statistics.h"  // Required for: FrameStatistics

struct EffectFrameStatistics {
    FrameStatistics effect[2];  // frames whose time lay in effect one's, effect two's window
};

// "effect one: 1234 frames, 58.9 fps mean, frame time p50 16.7 ms, p90 17.0 ms, p99 33.4 ms"
std::string frameReportLine(const char* effectName, const FrameStatistics& statistics);

// One line per effect that showed frames, each after "halcyone: ".
void printFrameReport(std::FILE* out, const EffectFrameStatistics& statistics);
