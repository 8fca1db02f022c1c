#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/scene_common.h"
#include "effects/strands/strand_scene.h"
#include "math/random.h"
#include "run/run_plan.h"

namespace {
// A forced sequence for the credit pick, standing in for rand() (reduced to the range asked for).
std::vector<int> forcedPicks;
size_t nextPick = 0;
int forcedPick(int n) { return forcedPicks.at(nextPick++) % n; }

int alwaysZero(int) { return 0; }
}  // namespace

TEST(StrandCut, EnergyMustPassTheThresholdAndTheExcessCarriesOver) {
    const ShotRange shots{0, 3};
    seedRandom(5);

    StrandSceneState state;
    EXPECT_EQ(state.beatThreshold, 70.0f);
    EXPECT_FALSE(advanceStrandCut(state, 70.0f, shots, alwaysZero)) << "equal energy is no cut";
    EXPECT_EQ(state.currentShot, 0);
    EXPECT_TRUE(advanceStrandCut(state, 0.5f, shots, alwaysZero));
    EXPECT_EQ(state.currentShot, 1);
    EXPECT_FLOAT_EQ(state.spectrumEnergy, 0.5f);

    // A surplus of several thresholds still cuts once in its frame; the rest waits for later frames.
    StrandSceneState loud;
    EXPECT_TRUE(advanceStrandCut(loud, 1000.0f, shots, alwaysZero));
    EXPECT_EQ(loud.currentShot, 1);
    EXPECT_FLOAT_EQ(loud.spectrumEnergy, 930.0f);
    int cuts = 1;
    while (advanceStrandCut(loud, 0.0f, shots, alwaysZero)) ++cuts;
    EXPECT_GE(cuts, 4);  // 930 more at most 250 per cut
    EXPECT_LE(loud.spectrumEnergy, loud.beatThreshold);
    EXPECT_GE(loud.spectrumEnergy, 0.0f);
}

TEST(StrandCut, ShotsCycleThroughTheirRangeAndThresholdsAreRedrawn) {
    struct Case {
        ShotRange shots;
        std::vector<int> expected;  // currentShot after each cut
    } cases[] = {
        {{0, 3}, {1, 2, 0, 1, 2, 0}},
        {{0, 5}, {1, 2, 3, 4, 0, 1}},
        {{4, 3}, {5, 6, 4, 5, 6, 4}},
    };
    seedRandom(123456);
    for (const Case& c : cases) {
        StrandSceneState state;
        state.currentShot = c.shots.first;
        for (int expected : c.expected) {
            const float threshold = state.beatThreshold;
            ASSERT_TRUE(advanceStrandCut(state, threshold + 1.0f, c.shots, alwaysZero));
            EXPECT_EQ(state.currentShot, expected);
        }
    }

    StrandSceneState state;
    for (int i = 0; i < 2000; ++i) {
        advanceStrandCut(state, state.beatThreshold + 0.01f, ShotRange{0, 4}, alwaysZero);
        EXPECT_GE(state.beatThreshold, 100.0f);
        EXPECT_LE(state.beatThreshold, 250.0f);
    }
}

TEST(StrandCut, CreditsRunFromTheLogoUntilAllFiveWereShown) {
    // Picks as rand() might give them (taken % 5): 6→1, 1, 2, 13→3, 0, 4; then all five have been
    // picked and the next cut hides the card for good.
    forcedPicks = {6, 1, 2, 13, 0, 4, 2, 3, 1};
    nextPick = 0;
    const ShotRange shots{0, 3};
    StrandSceneState state;
    EXPECT_TRUE(state.creditsVisible);
    EXPECT_EQ(state.creditIndex, 0);
    // Nothing is picked until a cut.
    advanceStrandCut(state, 10.0f, shots, forcedPick);
    EXPECT_EQ(nextPick, 0u);

    const struct {
        bool visible;
        int index;
    } expected[] = {{true, 1}, {true, 1},  {true, 2},  {true, 3}, {true, 0},
                    {true, 4}, {false, 2}, {false, 3}, {false, 1}};
    for (const auto& e : expected) {
        ASSERT_TRUE(advanceStrandCut(state, 1000.0f, shots, forcedPick));
        state.spectrumEnergy = 0.0f;
        EXPECT_EQ(state.creditsVisible, e.visible) << "cut " << nextPick;
        EXPECT_EQ(state.creditIndex, e.index) << "cut " << nextPick;
    }
}

TEST(StrandGrowth, PhaseReplaysOncePerShot) {
    for (int shots : {3, 4, 5}) {
        EXPECT_EQ(strandGrowthPhase(1.0f, shots), 0.0f);
        EXPECT_EQ(strandGrowthPhase(0.0f, shots), 0.0f);
        // Count the restarts: g falls back once per cycle, the last time at t = 1.
        int restarts = 0;
        float previous = 0.0f;
        for (int i = 1; i <= 6000; ++i) {
            const float g = strandGrowthPhase(float(i) / 6000.0f, shots);
            ASSERT_GE(g, 0.0f);
            ASSERT_LT(g, 1.0f);
            if (g < previous) ++restarts;
            previous = g;
        }
        EXPECT_EQ(restarts, shots);
    }
    EXPECT_NEAR(strandGrowthPhase(0.5f, 3), 0.5f, 1e-6f);
}
