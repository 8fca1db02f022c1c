/*
 * Builds test songs as interleaved float samples, encodes them into a folder shared by the whole
 * process, and reads files back either as raw bytes or as decoded sound. The song writers go
 * through tempSongPath, so a song's name alone decides its path and tests must choose distinct
 * names to keep their files apart.
 */
#include "support/song_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "audio/mp3_stream.h"
#include "support/scratch_dir.h"

std::string tempSongPath(const std::string& name) {
    // Created on the first call and shared by later ones.
    static const ScratchDir folder;  // removed with the songs when the test process ends
    return folder.file(name);
}

std::vector<float> cosineFrames(std::size_t frames, int channels, int rate, double hz, double amplitude) {
    std::vector<float> pcm(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const float v = static_cast<float>(amplitude * std::cos(2.0 * M_PI * hz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) pcm[i * channels + c] = v;
    }
    return pcm;
}

std::string writeSong(const std::string& name, const std::vector<float>& interleaved, const Mp3Options& options) {
    const std::string path = tempSongPath(name);
    std::string error;
    // The encoder takes frames, not samples: 2000 stereo samples are 1000 frames.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(options.channels);
    // A failed write is recorded without leaving the function, so the path is returned either way.
    EXPECT_TRUE(writeMp3(path, interleaved.data(), frames, options, &error)) << error;
    return path;
}

std::string writeCosineSong(const std::string& name, double seconds, double hz, double amplitude,
                            const Mp3Options& options) {
    // Rounding keeps a product that lands just under a whole number from losing a frame.
    const auto frames = static_cast<std::size_t>(std::llround(seconds * options.sampleRate));
    return writeSong(name, cosineFrames(frames, options.channels, options.sampleRate, hz, amplitude), options);
}

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, not an error.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<float> decodeWhole(const std::string& path) {
    std::string reason, warning;
    auto stream = Mp3Stream::open(path, &reason, &warning);
    EXPECT_NE(stream, nullptr) << path << ": " << reason;
    std::vector<float> all;
    // The expectation above does not stop the function, so a failed open must return before the
    // stream is used.
    if (!stream) return all;
    std::vector<float> chunk(4096 * Mp3Stream::kChannels);
    for (;;) {
        const std::size_t got = stream->read(chunk.data(), 4096);
        all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * Mp3Stream::kChannels));
        // A short read marks the end: 10000 frames arrive as 4096, 4096 and 1808.
        if (got < 4096) break;
    }
    return all;
}
