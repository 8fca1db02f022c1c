/*
 * Checks the scene helpers for loudness, light position and ambient level against hand-computed
 * values. The light and ambient helpers take settings from the global RunPlan, so each expectation
 * holds only for the fields assigned just before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/scene_common.h"
#include "run/run_plan.h"

TEST(SceneCommon, LoudnessSumsTheFirst1023Values) {
    float values[1024];
    for (int i = 0; i < 1024; ++i) values[i] = 1.0f;
    values[1023] = 1000.0f;  // the last band never counts
    EXPECT_EQ(spectrumLoudness(values), 1023.0f);
}

TEST(SceneCommon, OrbitsOrStandsAndAmbientFollowsTheMusicWhenAsked) {
    RunPlan.lightOrbits = true;
    RunPlan.lightSpeed = 6.0f;
    Vec3 p = sceneLightPosition(0.0f);
    EXPECT_FLOAT_EQ(p.x, 50.0f);
    EXPECT_FLOAT_EQ(p.y, 47.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    // With speed 6, t = 0.1 gives 0.6, and the three angles are 11, 18 and 6 times that.
    p = sceneLightPosition(0.1f);
    EXPECT_NEAR(p.x, 50.0 * std::cos(6.6), 1e-3);
    EXPECT_NEAR(p.y, 47.0 * std::cos(10.8), 1e-3);
    EXPECT_NEAR(p.z, 66.0 * std::sin(3.6), 1e-3);

    RunPlan.lightOrbits = false;
    RunPlan.fixedLightPos = Vec3(3, -4, 12);
    p = sceneLightPosition(0.7f);
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, -4.0f);
    EXPECT_EQ(p.z, 12.0f);

    RunPlan.lightFollowsSpectrum = false;
    EXPECT_FLOAT_EQ(sceneAmbientLevel(30.0f), 0.2f);
    RunPlan.lightFollowsSpectrum = true;
    EXPECT_FLOAT_EQ(sceneAmbientLevel(0.0f), 0.2f);
    // 0.2 + 30 * 0.04 = 1.4.
    EXPECT_FLOAT_EQ(sceneAmbientLevel(30.0f), 1.4f);  // passed on above 1 as computed
}
