#pragma once
// Brings a mix to a target loudness (EBU R128 integrated loudness, measured with libebur128) under a
// peak ceiling, the way a mastering limiter does.
#include <cstddef>
#include <vector>

// Integrated loudness in LUFS of interleaved float samples; -infinity for silence (or too short a
// signal to gate), NaN when libebur128 fails.
double integratedLoudness(const float* interleaved, std::size_t frames, int channels, int sampleRate);

struct MasteringResult {
    double loudness = 0.0;  // LUFS after mastering
    double gainDb = 0.0;    // make-up gain applied before the limiter
    float peak = 0.0f;      // highest absolute sample after mastering
};

// Scales the samples and limits their peaks to `ceiling` (linear, e.g. 0.89 for -1 dBFS) so that the
// result measures within about half a unit (LU) of targetLufs. Silence stays silence.
MasteringResult masterToLoudness(std::vector<float>& interleaved, int channels, int sampleRate, double targetLufs,
                                 float ceiling);

// A look-ahead peak limiter with its gain linked across channels: no sample ends above the ceiling.
void limitPeaks(std::vector<float>& interleaved, int channels, int sampleRate, float ceiling);
