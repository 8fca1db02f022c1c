/*
 * Synthesises the songs and pictures in memory and hands them to the encoders one at a time,
 * stopping at the first file that fails and leaving the earlier ones in place. The samples depend
 * only on the song index and the length, so repeated runs encode the same input.
 */
#include "support/short_demo_media.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "media/jpeg_writer.h"
#include "media/mp3_writer.h"
#include "shell/media_paths.h"

namespace {

// A fixed generator: the songs must be the same in every test run.
struct Lcg {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result lies in [-1, 1).
        return float(state >> 8) / float(1u << 24) * 2.0f - 1.0f;
    }
};

std::vector<float> songSamples(int index, double seconds) {
    const int rate = 44100;
    const size_t frames = size_t(seconds * rate);
    std::vector<float> s(frames * 2);
    Lcg noise{std::uint32_t(1234 + index)};
    // Indexes 0 to 4 give 110 to 550 Hz and index 5 starts again at 110; the noise seed still
    // tells such songs apart.
    const double hz = 110.0 * (1 + index % 5);
    for (size_t i = 0; i < frames; ++i) {
        const double time = double(i) / rate;
        // A burst every quarter second, fading out.
        const double phase = std::fmod(time, 0.25) / 0.25;
        // Tone and burst together peak at 0.3 + 0.45 = 0.75, below full scale.
        const float burst = float(0.45 * (1.0 - phase));
        const float v = float(0.3 * std::sin(2.0 * M_PI * hz * time)) + burst * noise.next();
        s[2 * i] = v;
        s[2 * i + 1] = 0.8f * v;
    }
    return s;
}

bool writePicture(const std::string& path, int shade, std::string* error) {
    const int w = 64, h = 48;
    // Zero filling leaves a black border around the 48x16 band drawn below.
    std::vector<unsigned char> pixels(size_t(w) * h * 3, 0);
    for (int y = 16; y < 32; ++y)
        for (int x = 8; x < 56; ++x)
            for (int c = 0; c < 3; ++c) pixels[(size_t(y) * w + x) * 3 + c] = (unsigned char)shade;
    return writeJpeg(path, pixels.data(), w, h, 3, JpegOptions{}, error);
}

}  // namespace

bool writeShortDemoMedia(const std::string& dir, double songSeconds, std::string* error) {
    for (int i = 0; i < kSongFileCount; ++i) {
        const std::vector<float> samples = songSamples(i, songSeconds);
        if (!writeMp3(dir + "/" + songFileName(i), samples.data(), samples.size() / 2, Mp3Options{},
                      error))
            return false;
    }
    // Each picture gets its own grey: 255, 235, and so on down to 135 for the seventh.
    int shade = 255;
    for (const char* name : kPictureFiles) {
        if (!writePicture(dir + "/" + name, shade, error)) return false;
        shade -= 20;
    }
    return true;
}
