#pragma once
// Band magnitudes of a block of samples: real FFT with a rectangular window, scaled so that a sine
// centred on band k with amplitude A gives A in band k.
#include <cstddef>

class SpectrumAnalyser {
public:
    static constexpr int kWindow = 2048;             // samples per transform
    static constexpr int kBands = kWindow / 2;       // bands 0 .. kBands-1 are given
    static constexpr float kScale = 2.0f / kWindow;  // magnitude = kScale * |X_k|

    SpectrumAnalyser();
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    // samples[0..kWindow-1] in time order; writes min(count, kBands) magnitudes. Not thread-safe
    // (one analyser per thread).
    void analyse(const float* samples, float* magnitudes, int count);

private:
    void* config_;  // kiss_fftr_cfg
};
