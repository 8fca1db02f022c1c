#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "effects/dissolve/dissolve.h"
#include "math/camera_path_set.h"
#include "math/random.h"
#include "math/timing.h"
#include "platform/framebuffer.h"
#include "run/demo_globals.h"
#include "run/run_plan.h"
#include "support/gl_feedback.h"
#include "support/gl_frame.h"
#include "support/hand_built_strands.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// What one rendered frame shows, told apart by where and in which colour: the standing structure
// is grey in the middle of the picture, the traces are the only red, and the detached boxes drift
// off to the right where nothing stands.
struct Picture {
    int red = 0;        // trace pixels
    int rightSide = 0;  // anything but background right of the structure
    int middle = 0;     // anything but background where the structure stands
};

Picture renderFrame(float progress) {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderDissolve(progress);
    glFinish();
    const std::vector<unsigned char> rgba = readFramebufferTopDown(kWidth, kHeight);
    Picture p;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* px = &rgba[(std::size_t(y) * kWidth + x) * 4];
            const int r = px[0], g = px[1], b = px[2];
            const bool background = r > 245 && g > 245 && b > 245;
            if (r > g + 40 && r > b + 40) ++p.red;
            if (background) continue;
            if (x > 225) ++p.rightSide;
            if (x > 130 && x < 190) ++p.middle;
        }
    return p;
}

class DissolveFrameGL : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(openTestGL(kWidth, kHeight, &error)) << error;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, double(kWidth) / kHeight, 1.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);

        // One still shot: the eye 70 units in front of the structure, well inside the fog's start.
        rig = std::make_unique<CameraPathSet>(1);
        rig->setShot(0, 4, 0, 1000000);
        for (int i = 0; i < 4; ++i) {
            rig->addEyePoint(0, Vec3(0.0f, 0.0f, 70.0f));
            rig->addTargetPoint(0, Vec3(0.0f, 0.0f, 0.0f));
        }
        cameraRig = rig.get();
        RunPlan.shotsTwoFirst = 0;
        RunPlan.shotsTwoCount = 1;
        RunPlan.layoutVariant = false;
        RunPlan.lightOrbits = false;
        RunPlan.fixedLightPos = Vec3(0.0f, 30.0f, 60.0f);

        // Three upright strands side by side, x from -7 to 7, y from -20 to 20, of short boxes so
        // that the strands stay thick enough to lose boxes all through the test.
        for (float x : {-6.0f, 0.0f, 6.0f})
            structure.addStrand(200, Vec3(x, -20.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), 1.0f, 0.2f);
        structure.makeQuads(Vec3(0.5f, 0.5f, 0.5f));
        strands = structure.strands();
        strandCount = structure.count();

        DissolveState = DissolveStateRecord();  // a fresh run, also when tests share a process
        seedRandom(2024);
        seedRandInt(2024);
        buildDissolve();
        // Make what each part draws easy to tell apart in the picture.
        DissolveSettings.detachedVisible = true;
        DissolveSettings.hideStructure = false;
        DissolveSettings.useSharedDirection = true;
        DissolveSettings.sharedDirection = Vec3(1.0f, 0.0f, 0.0f);
        DissolveSettings.traceColour = Vec3(0.6f, 0.0f, 0.0f);
        DissolveSettings.traceColourFollowsSpectrum = false;
    }
    void TearDown() override {
        cameraRig = nullptr;
        strands = nullptr;
        strandCount = 0;
    }

    std::unique_ptr<CameraPathSet> rig;
    HandBuiltStrands structure;
};

}  // namespace

TEST_F(DissolveFrameGL, TracesAndDriftingBoxesShowOnlyInsideTheEnvelope) {
    EXPECT_EQ(DissolveState.traceCapacity, 600);

    const Picture first = renderFrame(0.0f);
    EXPECT_GT(first.middle, 2000);
    EXPECT_EQ(first.red, 0);
    EXPECT_EQ(first.rightSide, 0);

    // A steady clock up to a third of the way: many boxes taken, none of them spent yet.
    Picture during;
    for (int i = 1; i <= 60; ++i) during = renderFrame(0.3f * float(i) / 60.0f);
    EXPECT_GT(DissolveState.traceCount, 20);
    EXPECT_FALSE(DissolveState.detachedBoxes.empty());
    EXPECT_GT(during.red, 50) << "traces";
    EXPECT_GT(during.rightSide, 200) << "drifting boxes";
    EXPECT_GT(during.middle, 1000) << "what still stands";

    const int traces = DissolveState.traceCount;
    const Picture last = renderFrame(1.0f);
    EXPECT_GE(DissolveState.traceCount, traces);
    EXPECT_EQ(last.red, 0);
    EXPECT_EQ(last.rightSide, 0);
    EXPECT_GT(last.middle, 200) << "the thinned structure is still drawn";

    // The frame leaves fog and lighting off for whatever is drawn after it.
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DissolveFrameGL, HiddenStructureLeavesOnlyTracesAndDriftingBoxes) {
    DissolveSettings.hideStructure = true;
    for (int i = 1; i <= 40; ++i) renderFrame(0.2f * float(i) / 40.0f);
    // Without the drifting boxes only the red traces are left in the middle.
    DissolveSettings.detachedVisible = false;
    const Picture p = renderFrame(0.21f);
    EXPECT_GT(p.red, 50);
    EXPECT_EQ(p.rightSide, 0);
    EXPECT_LE(p.middle, p.red + p.red / 2) << "nothing but traces where the structure stood";
}

TEST_F(DissolveFrameGL, EachTraceIsOneLineUnderTheEnvelope) {
    for (int i = 1; i <= 20; ++i) renderFrame(0.02f * float(i));
    // Back into the envelope's rise: the traces stay, fainter.
    ASSERT_GT(DissolveState.traceCount, 0);
    const float progress = 0.02f;
    const float envelope = sineEnvelope(progress, 0.0f, 1.0f, 6.0f);
    ASSERT_GT(envelope, 0.2f);
    ASSERT_LT(envelope, 0.9f);
    // Silent music: a colour that follows the loudness goes black.
    DissolveSettings.traceColourFollowsSpectrum = true;
    DissolveSettings.detachedVisible = false;
    DissolveSettings.hideStructure = true;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::vector<FeedbackPrimitive> lines;
    for (const FeedbackPrimitive& p : captureFeedback([&] { renderDissolve(progress); }))
        if (!p.polygon) lines.push_back(p);
    ASSERT_EQ(int(lines.size()), DissolveState.traceCount);
    for (int i = 0; i < DissolveState.traceCount; ++i) {
        const FeedbackVertex& from = lines[i].vertices[0];
        const FeedbackVertex& to = lines[i].vertices[1];
        EXPECT_NEAR(from.a, envelope * DissolveState.traceAlphaFrom[i], 1e-3f);
        EXPECT_NEAR(to.a, envelope * DissolveState.traceAlphaTo[i], 1e-3f);
        EXPECT_EQ(from.r, 0.0f);
        EXPECT_EQ(to.r, 0.0f);
    }
}
