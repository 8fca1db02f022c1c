// The sound system's life cycle and the calls the frame loop makes, with and without a device.
#include "audio/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/song_files.h"

namespace {

float peak(const std::vector<float>& samples) {
    float m = 0.0f;
    for (float v : samples) m = std::max(m, std::abs(v));
    return m;
}

// Waits, with a deadline, until the device has taken `frames` more frames from the mixer.
void waitForMixedFrames(std::int64_t frames) {
    const std::int64_t target = Sound::framesMixed() + frames;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Sound::framesMixed() < target) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the audio device stopped pulling";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(SoundLifecycle, OneInstanceAtATimeAndANewOneAfterDestroy) {
    Sound* first = Sound::create();
    ASSERT_NE(first, nullptr);
    try {
        Sound::create();
        FAIL() << "a second instance was created";
    } catch (const char* message) {
        EXPECT_STREQ(message, "One instance of class Sound allready running");
    }
    Sound::destroy();
    Sound* again = Sound::create();
    EXPECT_NE(again, nullptr);
    Sound::destroy();
    Sound::destroy();  // twice is harmless
}

TEST(SoundLifecycle, CallsWithoutChannelsDoNothing) {
    Sound::setVolume(nullptr, 0.5f);  // music off: no system at all
    Track track;
    EXPECT_EQ(track.volume, 1.0f);
    track.pause();
    track.setPaused(false);
    track.play();
    EXPECT_FALSE(track.hasChannel);

    Sound::create();
    ASSERT_TRUE(Sound::initOffline());
    Sound::setVolume(nullptr, 0.5f);
    ASSERT_TRUE(track.load(writeCosineSong("quiet.mp3", 1.0, 440.0, 0.8).c_str()));
    // Pausing a track that never played does nothing: a later play() is heard.
    track.pause();
    // The volume of a track that does not play is only stored; play() applies it.
    Sound::setVolume(&track, 0.25f);
    EXPECT_EQ(track.volume, 0.25f);
    track.play();
    EXPECT_TRUE(track.hasChannel);
    std::vector<float> out(8192 * 2);
    Sound::mixOffline(out.data(), 8192);  // the encoder's start-up overshoot ...
    Sound::mixOffline(out.data(), 8192);  // ... is over here
    EXPECT_NEAR(peak(out), 0.8f * 0.25f, 0.01f);
    track.release();
    Sound::destroy();
    // The channel went with the system: the track's calls do nothing again.
    std::vector<float> values(1024, 3.0f);
    Sound::getSpectrum(&track, values.data(), 1024);
    EXPECT_EQ(values[0], 3.0f);
}

TEST(SoundLifecycle, MusicOffStillLearnsTheExactLength) {
    Mp3Options options;
    options.vbr = true;
    const std::string path = writeCosineSong("length.mp3", 2.5, 440.0, 0.5, options);
    Track track;
    EXPECT_FALSE(track.load(path.c_str()));  // nothing can play without a sound system
    EXPECT_EQ(track.getLengthMs(), 2500u);
    EXPECT_EQ(track.stream, nullptr);
}

TEST(SoundDevice, FallsBackToTheDummyDriverWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Sound::create();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Sound::init());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no audio device"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    // The dummy device keeps time, so the spectrum follows the song.
    Track track;
    ASSERT_TRUE(track.load(writeCosineSong("dummy.mp3", 2.0, 100 * 44100.0 / 2048, 0.5).c_str()));
    track.play();
    waitForMixedFrames(6 * 1024);
    std::vector<float> values(1024, 0.0f);
    Sound::getSpectrum(&track, values.data(), 1024);
    EXPECT_GT(values[100], 0.2f);
    track.release();
    Sound::destroy();
}

// The disk driver writes exactly what the mixer produced.
TEST(SoundDevice, PlaybackIsTheDecodedSongTimesTheVolumeAndPauseHoldsThePosition) {
    const std::string output = tempSongPath("disk_output.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);  // 2 ms per buffer: time enough to pause mid-song
    const std::string songA = writeCosineSong("a.mp3", 3.0, 440.0, 0.5);
    const std::string songB = writeCosineSong("b.mp3", 1.5, 660.0, 0.4);

    Sound::create();
    ASSERT_TRUE(Sound::init());
    Track a, b;
    ASSERT_TRUE(a.load(songA.c_str()));
    ASSERT_TRUE(b.load(songB.c_str()));
    Sound::setVolume(&a, 0.5f);
    a.play();
    waitForMixedFrames(40 * 1024);  // about a third of song A
    a.pause();
    waitForMixedFrames(10 * 1024);
    a.setPaused(false);
    waitForMixedFrames(110 * 1024);  // past A's end: its channel stops
    a.pause();
    b.play();
    waitForMixedFrames(80 * 1024);  // past B's end
    a.release();
    b.release();
    Sound::destroy();

    // Leaving out the silent buffers (before, between and after the songs, and while paused) must
    // leave song A at half volume, then song B from its beginning, each up to the end of its last
    // buffer, and nothing else.
    std::vector<float> expected;
    auto append = [&](const std::vector<float>& song, float volume) {
        for (float v : song) expected.push_back(v * volume);
        while (expected.size() % 2048 != 0) expected.push_back(0.0f);
    };
    append(decodeWhole(songA), 0.5f);
    append(decodeWhole(songB), 1.0f);

    const std::vector<unsigned char> bytes = readBytes(output);
    ASSERT_EQ(bytes.size() % (2048 * sizeof(float)), 0u);
    std::vector<float> heard;
    int runs = 0;
    bool inRun = false;
    for (std::size_t at = 0; at < bytes.size(); at += 2048 * sizeof(float)) {
        std::vector<float> buffer(2048);
        std::memcpy(buffer.data(), bytes.data() + at, 2048 * sizeof(float));
        const bool silent = peak(buffer) == 0.0f;
        if (!silent) heard.insert(heard.end(), buffer.begin(), buffer.end());
        if (!silent && !inRun) ++runs;
        inRun = !silent;
    }
    ASSERT_EQ(heard.size(), expected.size());
    EXPECT_EQ(std::memcmp(heard.data(), expected.data(), heard.size() * sizeof(float)), 0);
    EXPECT_EQ(runs, 3) << "A before the pause, A after it, then B";
    std::remove(output.c_str());
}

// The frame loop's calls race the audio thread, which the disk driver runs flat out here: loading,
// restarting and releasing songs while they are being decoded must stay safe (the sanitizers watch).
TEST(SoundDevice, FrameLoopCallsWhileTheCallbackRuns) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const std::string songs[2] = {writeCosineSong("race_a.mp3", 1.0, 440.0, 0.5),
                                  writeCosineSong("race_b.mp3", 0.5, 550.0, 0.5)};
    Sound::create();
    ASSERT_TRUE(Sound::init());
    Track tracks[2];
    std::vector<float> values(1024);
    for (int i = 0; i < 300; ++i) {
        Track& track = tracks[i % 2];
        if (i % 7 == 0) {
            ASSERT_TRUE(track.load(songs[i % 2].c_str()));
        }
        if (i % 3 == 0) track.play();
        Sound::setVolume(&track, static_cast<float>(i % 11) / 10.0f);
        track.setPaused(i % 5 == 0);
        Sound::getSpectrum(&track, values.data(), 1024);
        if (i % 13 == 0) track.release();
        if (i % 50 == 0) waitForMixedFrames(1024);
    }
    EXPECT_GT(Sound::framesMixed(), 0);
    Sound::destroy();  // with channels still playing
}
