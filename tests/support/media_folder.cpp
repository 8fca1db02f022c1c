/*
 * Synthesises songs and flat pictures and writes them through the project's encoders under the
 * file names the demo expects. The samples depend only on the song index and length, so repeated
 * runs encode the same input. Writing stops at the first failure, leaving earlier files in place
 * and the reason in the caller's error string.
 */
#include "support/media_folder.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "media/jpeg_writer.h"
#include "media/mp3_writer.h"
#include "shell/media_paths.h"

// Index 0 gives 700 ms, index 1 gives 813 ms and index 10 gives 1830 ms.
unsigned songLengthMsFor(int songIndex) { return 700u + 113u * unsigned(songIndex); }

namespace {

constexpr int kRate = 44100;

// A fixed generator: the songs must be the same in every test run.
struct Lcg {
    std::uint32_t state;
    float next() {
        // The unsigned product wraps at 2^32 by design. The top 24 bits fit a float exactly, so
        // the result runs from -1 up to just below 1.
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24) * 2.0f - 1.0f;
    }
};

std::vector<float> songSamples(int index, size_t frames) {
    std::vector<float> s(frames * 2);
    // Seeding by index gives each song its own noise, even where the pitch repeats: indexes 0 and
    // 5 both use 110 Hz.
    Lcg noise{std::uint32_t(1234 + index)};
    const double hz = 110.0 * (1 + index % 5);
    for (size_t i = 0; i < frames; ++i) {
        const double time = double(i) / kRate;
        // A burst every quarter second, fading out.
        const double phase = std::fmod(time, 0.25) / 0.25;
        // Falls from 0.45 to 0 across each quarter second. With the 0.3 tone the peak stays within
        // 0.75, so samples do not clip.
        const float burst = float(0.45 * (1.0 - phase));
        const float v = float(0.3 * std::sin(2.0 * M_PI * hz * time)) + burst * noise.next();
        s[2 * i] = v;
        s[2 * i + 1] = 0.8f * v;
    }
    return s;
}

bool writePicture(const std::string& path, int width, int height, std::string* error) {
    const std::vector<unsigned char> pixels(size_t(width) * height * 3, 200);
    return writeJpeg(path, pixels.data(), width, height, 3, JpegOptions{}, error);
}

}  // namespace

bool writeMediaFolder(const std::string& dir, const MediaFolderOptions& options, std::string* error) {
    for (int i = 0; i < kSongFileCount; ++i) {
        // Multiplying before dividing keeps the precision: 813 ms gives 44100 * 813 / 1000 = 35853
        // frames.
        const size_t frames =
            options.songSeconds > 0.0 ? size_t(options.songSeconds * kRate) : size_t(kRate) * songLengthMsFor(i) / 1000;
        const std::vector<float> samples = songSamples(i, frames);
        if (!writeMp3(dir + "/" + songFileName(i), samples.data(), frames, Mp3Options{}, error)) return false;
    }
    if (!options.pictures) return true;
    const struct {
        const char* name;
        int width, height;
    } pictures[] = {{kTitlePictures[0], 64, 64}, {kTitlePictures[1], 128, 128}, {kTitlePictures[2], 256, 256},
                    {kLogoPicture, 64, 32},      {kCodePicture, 32, 64},        {kMusicPicture, 96, 32},
                    {kPartyPicture, 32, 96}};
    static_assert(sizeof pictures / sizeof pictures[0] == kPictureCount, "every picture the demo reads");
    for (const auto& p : pictures)
        if (!writePicture(dir + "/" + p.name, p.width, p.height, error)) return false;
    return true;
}
