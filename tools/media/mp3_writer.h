#pragma once
// Encodes float PCM to an mp3 file with libmp3lame. Used by tools/make-media for the sample songs and
// by the tests and benchmarks, which write their own songs at run time.
#include <cstddef>
#include <string>

struct Mp3Options {
    int sampleRate = 44100;
    int channels = 2;  // 1 or 2
    bool vbr = false;
    int bitrateKbps = 192;   // constant bit rate, when vbr is false
    int vbrQuality = 4;      // 0 (best) .. 9, when vbr is true
    int encoderQuality = 5;  // LAME's algorithm quality: 0 (best, slowest) .. 9
};

// `interleaved` holds `frames` frames of `options.channels` float samples in [-1, 1]. The file starts
// with a LAME/Xing header frame carrying the encoder delay and padding, so a decoder knows the exact
// length. Returns false with a one-line reason in *error (when error is not null) on failure.
bool writeMp3(const std::string& path, const float* interleaved, std::size_t frames, const Mp3Options& options,
              std::string* error);
