/*
 * Wraps a kiss_fft real transform: the constructor allocates one forward plan, analyse() reuses it
 * for each block, and the destructor frees it.
 */
#include "audio/fft_spectrum.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <new>

SpectrumAnalyser::SpectrumAnalyser() : config_(kiss_fftr_alloc(kWindow, 0, nullptr, nullptr)) {
    if (config_ == nullptr) throw std::bad_alloc();
}

SpectrumAnalyser::~SpectrumAnalyser() { kiss_fftr_free(config_); }

void SpectrumAnalyser::analyse(const float* samples, float* magnitudes, int count) {
    // The transform fills 1025 bins, though at most 1024 become magnitudes.
    kiss_fft_cpx bins[kWindow / 2 + 1];
    kiss_fftr(static_cast<kiss_fftr_cfg>(config_), samples, bins);
    const int n = std::min(count, kBands);
    for (int k = 0; k < n; ++k) magnitudes[k] = kScale * std::hypot(bins[k].r, bins[k].i);
}
