/*
 * Feeds known frame times to FrameStatistics and checks the mean rate and the percentiles, with
 * empty and single-frame sets as the edge cases.
 */
#include "math/frame_statistics.h"

#include <gtest/gtest.h>

TEST(FrameStatistics, MeanRateAndNearestRankPercentiles) {
    FrameStatistics empty;
    EXPECT_EQ(empty.frames(), 0);
    EXPECT_EQ(empty.meanFps(), 0.0);
    EXPECT_EQ(empty.percentileSeconds(50), 0.0);

    // 100 frames: 1..100 ms, shuffled, so percentiles are the ranks themselves.
    FrameStatistics s;
    // 37 and 100 share no factor, so each duration occurs exactly once. They add up to 5.050 s.
    for (int i = 0; i < 100; ++i) s.add(double((i * 37) % 100 + 1) / 1000.0);
    EXPECT_EQ(s.frames(), 100);
    EXPECT_NEAR(s.meanFps(), 100.0 / 5.050, 1e-9);
    const struct {
        double percent;
        double ms;
    } cases[] = {{50, 50}, {90, 90}, {99, 99}, {100, 100}, {0, 1}, {0.5, 1}};
    // Even 0% and 0.5% give the first rank.
    for (const auto& c : cases) EXPECT_NEAR(s.percentileSeconds(c.percent) * 1000.0, c.ms, 1e-9) << c.percent;

    FrameStatistics one;
    one.add(0.040);
    EXPECT_NEAR(one.meanFps(), 25.0, 1e-9);
    EXPECT_NEAR(one.percentileSeconds(99), 0.040, 1e-12);
}
