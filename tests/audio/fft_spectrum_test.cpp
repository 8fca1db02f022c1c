// The spectrum as the effects see it, taken offline where "heard" is exact: a sine centred on a band
// gives its amplitude there, the volume scales it, silence gives zeros, and the window reaches back
// before the song's start as zeros.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "audio/sound.h"
#include "support/song_files.h"

namespace {

constexpr int kBands = 1024;
constexpr int kBand = 100;  // centred: exactly 100 periods in the 2048-sample window
constexpr double kBandHz = kBand * 44100.0 / 2048.0;

class OfflineSpectrum : public ::testing::Test {
protected:
    void SetUp() override {
        Sound::create();
        ASSERT_TRUE(Sound::initOffline());
    }
    void TearDown() override {
        track.release();
        Sound::destroy();
    }
    void mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        Sound::mixOffline(out.data(), frames);
    }
    std::vector<float> spectrum() {
        std::vector<float> values(kBands, -1.0f);
        Sound::getSpectrum(&track, values.data(), kBands);
        return values;
    }
    Track track;
};

float largestOutside(const std::vector<float>& values, int band, int skirt) {
    float m = 0.0f;
    for (int k = 0; k < kBands; ++k)
        if (std::abs(k - band) > skirt) m = std::max(m, values[k]);
    return m;
}

}  // namespace

TEST_F(OfflineSpectrum, SineOnABandGivesItsAmplitudeScaledByTheVolume) {
    ASSERT_TRUE(track.load(writeCosineSong("band.mp3", 3.0, kBandHz, 0.5).c_str()));
    for (float volume : {1.0f, 0.25f}) {
        SCOPED_TRACE(volume);
        Sound::setVolume(&track, volume);
        track.play();
        mix(44100);  // one second in, well inside the song
        const std::vector<float> values = spectrum();
        EXPECT_NEAR(values[kBand], 0.5f * volume, 0.02f * volume);
        // mp3 coding noise and nothing else away from the band.
        EXPECT_LT(largestOutside(values, kBand, 1), 0.005f * volume);
    }
}

TEST_F(OfflineSpectrum, SilenceGivesZerosAndTheWindowStartsWithZerosBeforeTheSong) {
    const std::string silent = writeSong("silence.mp3", std::vector<float>(44100 * 2 * 2, 0.0f), Mp3Options{});
    ASSERT_TRUE(track.load(silent.c_str()));
    track.play();
    mix(30000);
    const std::vector<float> values = spectrum();
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](float v) { return v == 0.0f; }));

    // Half a window into a sine song: the other half is the zeros before it started, which halves
    // the band and spreads energy around it.
    ASSERT_TRUE(track.load(writeCosineSong("half.mp3", 2.0, kBandHz, 0.5).c_str()));
    mix(5000);  // time passes before the song starts
    track.play();
    mix(1024);
    const std::vector<float> half = spectrum();
    EXPECT_NEAR(half[kBand], 0.25f, 0.02f);
    EXPECT_GT(largestOutside(half, kBand, 1), 0.05f);
}

TEST_F(OfflineSpectrum, NoChannelLeavesTheArrayAsGiven) {
    std::vector<float> values(kBands, 7.0f);
    Sound::getSpectrum(nullptr, values.data(), kBands);
    Sound::getSpectrum(&track, values.data(), kBands);  // never loaded
    const std::string path = writeCosineSong("idle.mp3", 1.0, kBandHz, 0.5);
    ASSERT_TRUE(track.load(path.c_str()));
    Sound::getSpectrum(&track, values.data(), kBands);  // loaded, never played
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](float v) { return v == 7.0f; }));
}

TEST(OfflineSound, SpectrumAtAFrameIsTheSameOnEveryRun) {
    const std::string path = writeCosineSong("repeat.mp3", 2.0, 330.0, 0.7);
    auto run = [&]() {
        Sound::create();
        EXPECT_TRUE(Sound::initOffline());
        Track track;
        track.load(path.c_str());
        track.play();
        std::vector<float> all;
        std::vector<float> out(735 * 2), values(kBands);
        for (int frame = 0; frame < 20; ++frame) {  // 60 pictures per second: 735 samples each
            Sound::setVolume(&track, 0.05f * static_cast<float>(frame));
            Sound::mixOffline(out.data(), 735);
            Sound::getSpectrum(&track, values.data(), kBands);
            all.insert(all.end(), values.begin(), values.end());
            all.insert(all.end(), out.begin(), out.end());
        }
        EXPECT_EQ(Sound::framesMixed(), 20 * 735);
        track.release();
        Sound::destroy();
        return all;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}
