#include "offline/offline_timeline.h"

#include <gtest/gtest.h>

TEST(OfflineTimeline, WrittenFramesAreThoseWhoseTimeLiesInFromTo) {
    const struct {
        int fps, from, to;
        std::int64_t first, end;
    } cases[] = {
        {10, -1, -1, 0, INT64_MAX},  // the whole time line
        {10, 1550, 3200, 16, 32},    // 1.6 s is the first at or after 1.55 s; 3.2 s is not written
        {10, 1500, 3201, 15, 33},   {60, 1000, 2000, 60, 120}, {30, 1, 34, 1, 2},  // frame 1 is at 33.3 ms
        {24, 0, 1000, 0, 24},
    };
    for (const auto& c : cases) {
        const OfflineTimeline t = OfflineTimeline::make(c.fps, 44100, c.from, c.to);
        EXPECT_EQ(t.firstFrame, c.first) << c.fps << " fps from " << c.from;
        EXPECT_EQ(t.endFrame, c.end) << c.fps << " fps to " << c.to;
    }
}

TEST(OfflineTimeline, SoundAndClockMeetEachFrameExactly) {
    const OfflineTimeline t = OfflineTimeline::make(24, 44100, -1, -1);
    // 1837.5 sound frames per picture frame: the split never drifts, whatever the frame.
    EXPECT_EQ(t.soundBefore(1), 1837);
    EXPECT_EQ(t.soundBefore(2), 3675);
    EXPECT_EQ(t.soundBefore(24 * 600), 44100 * 600);
    EXPECT_EQ(t.clockTicks(24 * 600, 1000000), 600000000);
    EXPECT_EQ(t.clockTicks(1, 1000000), 41667);
    // The demo draws frames up to the first whose time reaches its end, that one included.
    EXPECT_EQ(t.framesUntil(1000), 25);
    EXPECT_EQ(t.framesUntil(1001), 26);
}
