/*
 * Feeds the limiter and the loudness stage synthetic stereo sound whose peaks are known. Both work
 * on the samples in place, so the tests inspect the buffer they passed in, against a copy or a
 * fresh measurement.
 */
#include "media/mastering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 44100;

// Stereo: a quiet 220 Hz tone with loud clicks at the given frames, the right channel louder.
std::vector<float> toneWithClicks(std::size_t frames, const std::vector<std::size_t>& clicks) {
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const float tone = 0.2f * static_cast<float>(std::sin(2.0 * M_PI * 220.0 * static_cast<double>(i) / kRate));
        // The tone peaks at 0.2 on the left and 0.3 on the right, below the 0.5 ceiling used in
        // the limiter test.
        samples[2 * i] = tone;
        samples[2 * i + 1] = 1.5f * tone;
    }
    // Clicks replace the tone instead of adding to it, and each position must be less than frames.
    for (std::size_t at : clicks) {
        samples[2 * at] = -2.5f;
        samples[2 * at + 1] = 3.0f;
    }
    return samples;
}

}  // namespace

TEST(Mastering, LimiterHoldsEveryPeakUnderTheCeilingAndLeavesQuietPartsAlone) {
    const std::size_t frames = kRate;  // one second
    // Covers the first frame, neighbouring frames, the middle, the last frame, and two clicks 50
    // frames apart, about 1.1 ms.
    const std::vector<std::vector<std::size_t>> cases = {{0}, {1, 2, 3}, {frames / 2}, {frames - 1}, {1000, 1050}};
    for (const auto& clicks : cases) {
        SCOPED_TRACE(clicks.front());
        std::vector<float> samples = toneWithClicks(frames, clicks);
        const std::vector<float> before = samples;
        limitPeaks(samples, 2, kRate, 0.5f);
        float peak = 0.0f;
        for (float s : samples) peak = std::max(peak, std::fabs(s));
        EXPECT_LE(peak, 0.5f);
        // The tone (0.3 at most on the right) needs no reduction: far from the clicks the gain is back at 1.
        const std::size_t quiet = clicks.front() < frames / 4 ? frames - 10 : 10;
        EXPECT_NEAR(samples[2 * quiet + 1], before[2 * quiet + 1], 1e-6);
    }
}

TEST(Mastering, ReachesTheTargetLoudnessAndKeepsSilenceSilent) {
    std::vector<float> samples = toneWithClicks(2 * kRate, {5000, 40000});
    const MasteringResult result = masterToLoudness(samples, 2, kRate, -11.0, 0.891f);
    EXPECT_NEAR(result.loudness, -11.0, 0.5);
    // Measuring the buffer again shows that the reported loudness describes the final samples.
    EXPECT_NEAR(integratedLoudness(samples.data(), samples.size() / 2, 2, kRate), result.loudness, 1e-9);
    EXPECT_LE(result.peak, 0.891f);

    std::vector<float> silence(2 * kRate * 2, 0.0f);
    const MasteringResult quiet = masterToLoudness(silence, 2, kRate, -11.0, 0.891f);
    // Silence has no finite loudness, and no gain may be derived from that.
    EXPECT_TRUE(std::isinf(quiet.loudness));
    for (float s : silence) ASSERT_EQ(s, 0.0f);
}
