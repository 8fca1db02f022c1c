#pragma once
// How smoothly frames came: the time between consecutive frames shown, summed up as a viewer or a
// benchmark reads it (frames, mean frames per second, percentiles of the frame time).
#include <vector>

class FrameStatistics {
public:
    // One frame shown, `seconds` after the one before it.
    void add(double seconds);

    int frames() const { return int(seconds_.size()); }
    // Frames over the time they took; 0 without frames.
    double meanFps() const;
    // The frame time that `percent` of the frames took at most (nearest rank); 0 without frames.
    double percentileSeconds(double percent) const;

private:
    std::vector<double> seconds_;
    double total_ = 0.0;
};
