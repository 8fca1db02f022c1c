/*
 * Keeps every frame time plus a running total, so the mean needs no pass over them; percentiles
 * partially order a copy.
 */
#include "math/frame_statistics.h"

#include <algorithm>
#include <cmath>

void FrameStatistics::add(double seconds) {
    seconds_.push_back(seconds);
    total_ += seconds;
}

double FrameStatistics::meanFps() const { return total_ > 0.0 ? double(seconds_.size()) / total_ : 0.0; }

double FrameStatistics::percentileSeconds(double percent) const {
    if (seconds_.empty()) return 0.0;
    std::vector<double> sorted = seconds_;
    const double rank = std::ceil(percent / 100.0 * double(sorted.size()));
    // Clamped to 1..size before becoming an index: 50 percent of 5 frames gives ceil(2.5) = 3,
    // index 2.
    const size_t index = size_t(std::min(std::max(rank, 1.0), double(sorted.size()))) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(index), sorted.end());
    return sorted[index];
}
