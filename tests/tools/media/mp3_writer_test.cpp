// The writer's files must carry their exact length: the sound layer's length and spectrum tests
// depend on it. Checked with libmpg123 directly, independent of the sound layer.
#include "media/mp3_writer.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// scannedLength counts frames, while samples holds one value per channel, so the two sizes differ
// by the channel count.
struct Decoded {
    long rate = 0;
    int channels = 0;
    off_t scannedLength = -1;
    std::vector<float> samples;  // interleaved
};

Decoded decode(const std::string& path) {
    Decoded d;
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    EXPECT_NE(mh, nullptr);
    // Forcing float output is what allows the byte buffer to be read as floats below.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT, 0.0);
    EXPECT_EQ(mpg123_open(mh, path.c_str()), MPG123_OK);
    int encoding = 0;
    EXPECT_EQ(mpg123_getformat(mh, &d.rate, &d.channels, &encoding), MPG123_OK);
    // The scan walks the whole file, so the length that follows is counted, not estimated from the
    // start of the file.
    EXPECT_EQ(mpg123_scan(mh), MPG123_OK);
    d.scannedLength = mpg123_length(mh);
    std::vector<unsigned char> buffer(16384);
    for (;;) {
        size_t got = 0;
        const int rc = mpg123_read(mh, buffer.data(), buffer.size(), &got);
        const float* f = reinterpret_cast<const float*>(buffer.data());
        d.samples.insert(d.samples.end(), f, f + got / sizeof(float));
        // Any status other than OK ends the loop, the normal end of file included. The samples
        // that came with it have already been appended.
        if (rc != MPG123_OK) break;
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    return d;
}

// Every channel carries the same wave, starting at zero.
std::vector<float> sine(std::size_t frames, int channels, int rate, double hz, double amplitude) {
    std::vector<float> pcm(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[i * channels + c] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / rate));
    return pcm;
}

}  // namespace

TEST(Mp3Writer, FilesDecodeToTheirExactLengthAndSignal) {
    struct Case {
        const char* name;
        Mp3Options options;
        std::size_t frames;
    };
    Mp3Options cbr;
    Mp3Options vbr;
    vbr.vbr = true;
    Mp3Options mono;
    mono.channels = 1;
    mono.bitrateKbps = 96;
    Mp3Options rate48;
    rate48.sampleRate = 48000;
    // An MPEG-1 Layer III frame holds 1152 samples per channel and none of these lengths is a
    // multiple of that, so the exact length survives only if the padding is recorded in the file.
    // The last case is shorter than a single frame.
    const Case cases[] = {{"cbr", cbr, 44100 * 3 + 17},
                          {"vbr", vbr, 44100 * 2 + 333},
                          {"mono", mono, 44100 + 5},
                          {"48k", rate48, 48000 * 2 + 101},
                          {"short", cbr, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = ::testing::TempDir() + "writer_" + c.name + ".mp3";
        // At 44100 Hz a 2205 Hz tone has a period of 20 samples. A shift of one sample gives a
        // relative squared error of 4 sin²(pi/20), about 0.098, well above the limit of 0.02.
        const auto pcm = sine(c.frames, c.options.channels, c.options.sampleRate, 2205.0, 0.5);
        std::string error;
        ASSERT_TRUE(writeMp3(path, pcm.data(), c.frames, c.options, &error)) << error;
        const Decoded d = decode(path);
        EXPECT_EQ(d.rate, c.options.sampleRate);
        EXPECT_EQ(d.channels, c.options.channels);
        EXPECT_EQ(d.scannedLength, static_cast<off_t>(c.frames));
        // The comparison below indexes the input by the decoded size, so a mismatch must stop the
        // test.
        ASSERT_EQ(d.samples.size(), c.frames * c.options.channels);
        // Gapless decoding lines the signal up with the input to the sample: compare the middle, away from the
        // encoder's start-up and end transients.
        if (c.frames > 4096) {
            double err = 0, ref = 0;
            // Skips 1024 frames at each end, scaled by the channel count because the samples are
            // interleaved. The check for more than 4096 frames keeps the unsigned subtraction from
            // wrapping, so the 300-frame case is tested for length only.
            for (std::size_t i = 1024 * c.options.channels; i < d.samples.size() - 1024 * c.options.channels; ++i) {
                err += (d.samples[i] - pcm[i]) * (d.samples[i] - pcm[i]);
                ref += pcm[i] * pcm[i];
            }
            EXPECT_LT(err / ref, 0.02) << "a one-sample shift gives about 0.1";
        }
        std::remove(path.c_str());
    }
}

TEST(Mp3Writer, ReportsBadSettingsAndUnwritablePaths) {
    // 2000 samples cover both calls below: 500 frames of three channels need 1500, and 1000 stereo
    // frames need all 2000.
    const std::vector<float> pcm(2000, 0.0f);
    std::string error;
    Mp3Options three;
    three.channels = 3;
    EXPECT_FALSE(writeMp3(::testing::TempDir() + "x.mp3", pcm.data(), 500, three, &error));
    EXPECT_NE(error.find("channels"), std::string::npos);
    // Emptied so that text from the first failure cannot be mistaken for the second one's reason.
    error.clear();
    EXPECT_FALSE(writeMp3("/nonexistent-dir/x.mp3", pcm.data(), 1000, Mp3Options{}, &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.mp3"), std::string::npos);
}
