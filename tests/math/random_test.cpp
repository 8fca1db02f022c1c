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

TEST(RandInt, IsTheRawDrawReducedInTheSameOrder) {
    // Every integer choice of a run goes through randInt: a seed replays only while it takes exactly
    // randNext() % n, one draw per call.
    const int ranges[] = {11, 1000, 3, 2, 4, 4, 7, 50, 70, 1};
    seedRandInt(4242);
    std::vector<int> expected;
    for (int n : ranges) expected.push_back(randNext() % n);
    seedRandInt(4242);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(randInt(ranges[i]), expected[i]) << i;
}

TEST(RandInt, MatchesTheGlibcRandForEverySeedKind) {
#ifdef __GLIBC__
    // Zero, the signed/unsigned boundary and the top of the range each take their own path through
    // the fill; runs were first drawn from this rand(), so every seed's run depends on it.
    const std::uint32_t seeds[] = {0u,          1u,          2u,          42u,         99u,        12345u,
                                   2147483647u, 2147483648u, 2654435761u, 4000000000u, 4294967295u};
    for (std::uint32_t seed : seeds) {
        std::srand(seed);
        seedRandInt(seed);
        int draw = 0;
        while (draw < 100000 && randNext() == std::rand()) ++draw;
        EXPECT_EQ(draw, 100000) << "seed " << seed << " parts from rand() at draw " << draw;
    }
#else
    GTEST_SKIP() << "the C library's rand() is another generator here";
#endif
}

TEST(RandInt, KnownSequencesWithoutTheCLibrary) {
    // Taken from glibc's rand() after srand(seed): the check a build on another C library has.
    const struct {
        std::uint32_t seed;
        std::int32_t first[4];
        std::int32_t draw100000;
    } cases[] = {
        {0u, {1804289383, 846930886, 1681692777, 1714636915}, 660658275},
        {1u, {1804289383, 846930886, 1681692777, 1714636915}, 660658275},
        {42u, {71876166, 708592740, 1483128881, 907283241}, 1947218706},
        {2147483647u, {1065668062, 2142264300, 1066566375, 1064012770}, 910617080},
        {2147483648u, {1336741213, 1210407648, 1447044896, 337392383}, 1214836719},
        {4000000000u, {1111130805, 1380198982, 1306113867, 1557021840}, 418433730},
        {4294967295u, {254925627, 1205188300, 366127624, 1401405153}, 2125453799},
    };
    for (const auto& c : cases) {
        seedRandInt(c.seed);
        for (std::int32_t value : c.first) EXPECT_EQ(randNext(), value) << c.seed;
        for (int i = 4; i < 99999; ++i) randNext();
        EXPECT_EQ(randNext(), c.draw100000) << c.seed;
    }
}

TEST(RandInt, EachGeneratorHasItsOwnSeed) {
    seedRandom(42);
    seedRandInt(42);
    EXPECT_EQ(randNext(), 71876166);
    EXPECT_EQ(randomState(), 42u);
    seedRandInt(1);
    EXPECT_EQ(randomState(), 42u) << "seeding the integers leaves frand() alone";
    seedRandom(7);
    EXPECT_EQ(randNext(), 1804289383) << "seeding frand() leaves the integers alone";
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
