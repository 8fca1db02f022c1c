#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "math/random.h"
#include "math/timing.h"

TEST(Frand, FromTheInitialStateFollowsTheKnownSequence) {
    // No seedRandom: the process starts in state 93186752.
    const struct {
        std::uint32_t state;
        double value;
    } expected[] = {{419357728u, 0.0976393}, {2969443376u, 0.6913774}, {4238472008u, 0.9868462}};
    for (const auto& e : expected) {
        const double v = frand();
        EXPECT_EQ(randomState(), e.state);
        EXPECT_NEAR(v, e.value, 1e-7);
        EXPECT_EQ(v, double(e.state) / 4294967291.0);
    }
}

TEST(Frand, SeedOneGivesTheMultiplierThenWraps) {
    seedRandom(1);
    EXPECT_EQ(frand(), 1588635695.0 / 4294967291.0);
    EXPECT_NEAR(frand(), 0.1243799, 1e-7);
    EXPECT_EQ(randomState(), 534207764u);
}

TEST(Frand, StateZeroIsAFixedPoint) {
    seedRandom(0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frand(), 0.0);
    EXPECT_EQ(randomState(), 0u);
}

TEST(Frand, StatesAboveTheDivisorGiveValuesJustAboveOne) {
    // State 2 steps to -R mod 2^32; nothing folds the difference back, and over a long run the
    // values never pass (2^32 - 1) / (2^32 - 5).
    seedRandom(2);
    EXPECT_EQ(frand(), double(4294967296ull - 1117695901ull) / 4294967291.0);
    double highest = 0.0;
    seedRandom(93186752u);
    for (int i = 0; i < 200000; ++i) highest = std::max(highest, frand());
    EXPECT_LE(highest, 4294967295.0 / 4294967291.0);
}

TEST(TimeWindow, MembershipIncludesBothEnds) {
    const TimeWindow w{1000, 2000};
    const struct {
        int t;
        bool in;
        float progress;
    } cases[] = {{999, false, 0.0f}, {1000, true, 0.0f},  {1500, true, 0.5f},
                 {2000, true, 1.0f}, {2001, false, 1.0f}, {-5, false, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(inWindow(c.t, w), c.in) << c.t;
        EXPECT_EQ(windowProgress(c.t, w), c.progress) << c.t;
    }
}

TEST(TimeWindow, ZeroLengthWindowNeverDivides) {
    const TimeWindow w{1000, 1000};
    EXPECT_EQ(windowProgress(1000, w), 0.0f);
    EXPECT_EQ(windowProgress(1001, w), 1.0f);
    EXPECT_EQ(windowProgress(999, w), 0.0f);
}

TEST(RandInt, IsTheLibraryRandReducedInTheSameOrder) {
    // Every integer choice of a run goes through randInt: a seed replays only while it takes exactly
    // rand() % n, one rand() per call.
    const int ranges[] = {11, 1000, 3, 2, 4, 4, 7, 50, 70, 1};
    std::srand(4242);
    std::vector<int> expected;
    for (int n : ranges) expected.push_back(std::rand() % n);
    std::srand(4242);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(randInt(ranges[i]), expected[i]) << i;
}

TEST(Ramps, LinearRampIsClampedWithExactEnds) {
    const struct {
        float t, start, end, expected;
    } cases[] = {{0.5f, 0, 1, 0.5f}, {0, 0, 1, 0},    {2, 0, 1, 1}, {-1, 0, 1, 0},
                 {1, 1, 1, 0},       {1.5f, 1, 1, 1}, {1, 0, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(linearRamp(c.t, c.start, c.end), c.expected) << c.t << " " << c.start << " " << c.end;
}

TEST(Ramps, SineEnvelopeRisesHoldsAndFalls) {
    EXPECT_NEAR(sineEnvelope(0.5f, 0, 1, 0.5f), 0.5f, 1e-6);
    EXPECT_EQ(sineEnvelope(0.5f, 0, 1, 8), 1.0f);
    EXPECT_NEAR(sineEnvelope(0.01f, 0, 1, 8), 0.2512f, 1e-4);
    EXPECT_EQ(sineEnvelope(0, 0, 1, 8), 0.0f);
    EXPECT_EQ(sineEnvelope(1, 0, 1, 8), 0.0f);
    EXPECT_EQ(sineEnvelope(1.5f, 0, 1, 8), 0.0f);
    for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(sineEnvelope(t, 0, 1, -2), 0.0f);
    // Gain 8 reaches full volume within the first 4% of the window.
    EXPECT_EQ(sineEnvelope(0.041f, 0, 1, 8), 1.0f);
    EXPECT_LT(sineEnvelope(0.039f, 0, 1, 8), 1.0f);
}
