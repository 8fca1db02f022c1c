/*
 * Fills an existing folder with mono sine songs of distinct lengths and, on request, plain grey
 * pictures of distinct sizes. The two local helpers report an encoder error as a test failure
 * themselves, so callers receive only a bool and the folder writer stops at the first false.
 */
#include "support/song_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "media/jpeg_writer.h"
#include "media/mp3_writer.h"
#include "shell/media_paths.h"

// Index 0 gives 700 ms and index 10 gives 1830 ms.
unsigned songLengthMsFor(int songIndex) { return 700u + 113u * unsigned(songIndex); }

namespace {
bool writeSong(const std::string& path, unsigned lengthMs) {
    Mp3Options options;
    options.channels = 1;
    options.bitrateKbps = 64;
    options.encoderQuality = 9;
    // Integer division drops a partial frame: 813 ms at 44100 Hz is 35853 frames. With one
    // channel, frames and samples are the same count.
    const size_t frames = size_t(options.sampleRate) * lengthMs / 1000;
    std::vector<float> samples(frames);
    // A step of 0.05 radians per sample is about 351 Hz at 44100 Hz.
    for (size_t i = 0; i < frames; ++i) samples[i] = 0.3f * float(std::sin(double(i) * 0.05));
    std::string error;
    if (!writeMp3(path, samples.data(), frames, options, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return true;
}

bool writePicture(const std::string& path, int width, int height) {
    // Every byte is 200, so the pictures differ only in their dimensions.
    std::vector<unsigned char> pixels(size_t(width) * height * 3, 200);
    std::string error;
    if (!writeJpeg(path, pixels.data(), width, height, 3, JpegOptions(), &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return true;
}
}  // namespace

bool writeSongFolder(const std::string& dir, bool withPictures) {
    for (int i = 0; i < kSongFileCount; ++i)
        if (!writeSong(dir + "/" + songFileName(i), songLengthMsFor(i))) return false;
    if (!withPictures) return true;
    const struct {
        const char* name;
        int width, height;
    } pictures[] = {{kTitlePictures[0], 64, 64}, {kTitlePictures[1], 128, 128}, {kTitlePictures[2], 256, 256},
                    {kLogoPicture, 64, 32},      {kCodePicture, 32, 64},        {kMusicPicture, 96, 32},
                    {kPartyPicture, 32, 96}};
    for (const auto& p : pictures)
        if (!writePicture(dir + "/" + p.name, p.width, p.height)) return false;
    return true;
}
