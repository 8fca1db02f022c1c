// With a device, "heard" is the playback position, not the decoder's: one buffer behind what was
// handed over, catching up with the wall clock until the next callback.
#include "audio/mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

TEST(Mixer, HeardLagsOneBufferAndCatchesUpWithTime) {
    Mixer mixer(true);
    std::vector<float> out(Mixer::kBufferFrames * 2);
    EXPECT_EQ(mixer.heardFrame(), 0);  // nothing handed over yet
    for (int i = 0; i < 3; ++i) mixer.mix(out.data(), Mixer::kBufferFrames);
    const auto handedOver = std::chrono::steady_clock::now();
    const std::int64_t justAfter = mixer.heardFrame();
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - handedOver).count();
    EXPECT_GE(justAfter, 2 * Mixer::kBufferFrames);
    EXPECT_LE(justAfter, 2 * Mixer::kBufferFrames + static_cast<std::int64_t>(since * Mixer::kRate) + 44);

    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // about 441 frames
    const std::int64_t later = mixer.heardFrame();
    EXPECT_GE(later, 2 * Mixer::kBufferFrames + 400);
    EXPECT_LE(later, 3 * Mixer::kBufferFrames);

    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // longer than a buffer: no further
    EXPECT_EQ(mixer.heardFrame(), 3 * Mixer::kBufferFrames);

    Mixer offline(false);
    offline.mix(out.data(), 735);
    EXPECT_EQ(offline.heardFrame(), 735);
}
