/*
 * Drives the clock from a hand-set source, so that elapsed times are exact, and once from the
 * system's own. The tests call start first and then update after each change, because timeMs
 * reports the moment of the last update. Seeks are given in seconds and times read in
 * milliseconds.
 */
#include <gtest/gtest.h>

#include "platform/demo_clock.h"

TEST(DemoClock, StartsNearZeroAndFollowsTheSource) {
    ManualClockSource manual;
    manual.ticks = 123456789;  // arbitrary counter value at start
    DemoClock clock(manual.source());
    clock.start();
    clock.update();
    EXPECT_NEAR(clock.timeMs(), 0.0f, 0.1f);
    manual.advanceSeconds(2.5);
    clock.update();
    EXPECT_NEAR(clock.timeMs(), 2500.0f, 0.1f);
}

TEST(DemoClock, SeekingShiftsTheTimeLineAndCanGoNegative) {
    ManualClockSource manual;
    DemoClock clock(manual.source());
    clock.start();
    for (int frame = 0; frame < 20; ++frame) {
        clock.seek(0.05f);
        manual.advanceSeconds(1.0 / 60.0);
        clock.update();
    }
    // Twenty seeks of 0.05 s add 1000 ms and twenty frames of 1/60 s add about 333.3 ms. The seek
    // of -5 s below then brings 1333.3 down to about -3666.7.
    EXPECT_NEAR(clock.timeMs(), 1000.0f + 20000.0f / 60.0f, 0.5f);

    clock.seek(-5.0f);
    clock.update();
    EXPECT_LT(clock.timeMs(), 0.0f);
    EXPECT_NEAR(clock.timeMs(), -4000.0f + 20000.0f / 60.0f, 0.5f);
    // Seeking takes effect only at the next update.
    clock.seek(1.0f);
    EXPECT_NEAR(clock.timeMs(), -4000.0f + 20000.0f / 60.0f, 0.5f);
}

TEST(DemoClock, FloatStartStampShiftsByAConstantThatDoesNotGrow) {
    ManualClockSource manual;
    manual.ticksPerSecond = 1000000000;
    // Floats of this size are 256 apart, so the nearest is 3000000000. That is one tick off, or
    // 0.000001 ms at this rate.
    manual.ticks = 3000000001ull;  // not representable as a float
    DemoClock clock(manual.source());
    clock.start();
    clock.update();
    const float shift = clock.timeMs();
    EXPECT_LT(std::abs(shift), 0.001f);
    manual.advanceSeconds(60.0);
    clock.update();
    EXPECT_NEAR(clock.timeMs() - 60000.0f, shift, 0.01f);
}

TEST(DemoClock, FallsBackToMillisecondsWithoutACounter) {
    ManualClockSource manual;
    manual.hasCounter = false;
    manual.milliseconds = 5000;
    DemoClock clock(manual.source());
    clock.start();
    EXPECT_FALSE(clock.usesPerformanceCounter());
    manual.advanceSeconds(1.25);
    clock.update();
    // The source started at 5000 ms, which must not show in the result.
    EXPECT_FLOAT_EQ(clock.timeMs(), 1250.0f);
}

TEST(DemoClock, SystemSourceAdvances) {
    DemoClock clock;
    clock.start();
    EXPECT_TRUE(clock.usesPerformanceCounter());
    clock.update();
    EXPECT_GE(clock.timeMs(), 0.0f);
    EXPECT_LT(clock.timeMs(), 1000.0f);
}
