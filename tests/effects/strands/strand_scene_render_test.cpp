#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/scene_common.h"
#include "effects/strands/strand_scene.h"
#include "effects/strands/strands.h"
#include "gfx/texture.h"
#include "math/camera_path_set.h"
#include "media/jpeg_writer.h"
#include "platform/framebuffer.h"
#include "run/demo_globals.h"
#include "run/run_plan.h"
#include "shell/frame.h"
#include "support/gl_frame.h"
#include "support/scratch_dir.h"
#include "support/strands_support.h"

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr std::uint32_t kSeed = 20260101u;
constexpr float kHeightUnits = 100.0f;

// The card: a 256x64 black picture with a white block in its middle. At depth 16 it covers about
// columns 15..61 and rows 108..120 of a 320x240 frame; the block darkens columns 27..50, rows 111..117.
constexpr int kCardLeft = 13, kCardRight = 64, kCardTop = 106, kCardBottom = 122;

// Loudness fed to the scene frame by frame, standing in for the sound system's spectrum.
std::vector<float> loudnessTrack;
size_t loudnessFrame = 0;
void recordedSpectrum(float* values, int) {
    values[0] = loudnessFrame < loudnessTrack.size() ? loudnessTrack[loudnessFrame] : 0.0f;
    ++loudnessFrame;
}

using Pixels = std::vector<unsigned char>;

bool white(const Pixels& p, int x, int y) {
    const unsigned char* c = &p[(size_t(y) * kWidth + x) * 4];
    return c[0] == 255 && c[1] == 255 && c[2] == 255;
}

class StrandSceneRender : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(openTestGL(kWidth, kHeight, &error)) << error;
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);

        RunPlan.shotCountOne = 3;
        RunPlan.shotsOne = ShotRange{0, 3};
        RunPlan.lightOrbits = true;
        RunPlan.lightSpeed = 6.0f;
        RunPlan.lightFollowsSpectrum = false;

        // Three still shots from different sides, close enough that the near strands stand out of
        // the fog.
        const Vec3 eyes[3] = {{0, 50, 130}, {130, 50, 0}, {-90, 60, -90}};
        cameraRig = new CameraPathSet(3);
        for (int shot = 0; shot < 3; ++shot) {
            cameraRig->setShot(shot, 4, 0, 10000);
            for (int i = 0; i < 4; ++i) {
                cameraRig->addEyePoint(shot, eyes[shot]);
                cameraRig->addTargetPoint(shot, Vec3(0, 50, 0));
            }
        }
        cameraRig->setNowMs(5000);

        logoImage = new Texture;
        std::vector<unsigned char> card(256 * 64 * 3, 0);
        for (int y = 16; y < 48; ++y)
            for (int x = 64; x < 192; ++x)
                for (int c = 0; c < 3; ++c) card[(size_t(y) * 256 + x) * 3 + c] = 255;
        const std::string path = scratch.file("halcyone.jpg");
        ASSERT_TRUE(writeJpeg(path, card.data(), 256, 64, 3, JpegOptions(), &error)) << error;
        ASSERT_TRUE(logoImage->load(path.c_str()));

        spectrumSourceOverride = recordedSpectrum;
        loudnessTrack.clear();
        loudnessFrame = 0;
        buildStrandsForTest(kSeed, false, kHeightUnits);
    }

    void TearDown() override { releaseStrands(); }

    // One frame as the frame loop sets it up: cleared to white, 45-degree projection, modelview.
    Pixels render(float t) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        loadSceneProjection();
        drawStrandScene(t);
        glFinish();
        return readFramebufferTopDown(kWidth, kHeight);
    }

    ScratchDir scratch;
};

struct Coverage {
    int nonWhite = 0;
    int grey = 0;  // darker than 200 and with channels within 20 of each other
    double meanRow = 0.0;
};

Coverage coverage(const Pixels& p) {
    Coverage c;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (x >= kCardLeft && x <= kCardRight && y >= kCardTop && y <= kCardBottom) continue;
            if (white(p, x, y)) continue;
            const unsigned char* px = &p[(size_t(y) * kWidth + x) * 4];
            const int lo = std::min({px[0], px[1], px[2]}), hi = std::max({px[0], px[1], px[2]});
            ++c.nonWhite;
            if (hi < 200 && hi - lo <= 20) ++c.grey;
            c.meanRow += y;
        }
    if (c.nonWhite > 0) c.meanRow /= c.nonWhite;
    return c;
}
}  // namespace

TEST_F(StrandSceneRender, CycleStartShowsOnlyFogWhiteAndTheCard) {
    // t = 0 starts the first cycle and t = 1 ends the last: g is 0 and no box is drawn.
    for (float t : {0.0f, 1.0f}) {
        const Pixels p = render(t);
        EXPECT_EQ(coverage(p).nonWhite, 0) << "t " << t;
        // The card's white block darkens the white background; its black border leaves it white.
        const unsigned char* block = &p[(size_t(114) * kWidth + 38) * 4];
        EXPECT_LT(block[0], 60);
        EXPECT_TRUE(white(p, 18, 114));
    }
}

TEST_F(StrandSceneRender, MidCycleShowsGreyStructureGrowingFromTheBase) {
    // g = 0.5 in the second of three cycles.
    const Coverage half = coverage(render(1.5f / 3.0f));
    EXPECT_GT(half.nonWhite, kWidth * kHeight / 50);
    EXPECT_GT(half.grey, half.nonWhite / 3);

    // Early in a cycle only the feet stand; late, the tips too: the drawn part reaches higher up
    // the picture (smaller rows).
    const Coverage early = coverage(render(0.2f / 3.0f));
    const Coverage late = coverage(render(0.95f / 3.0f));
    EXPECT_GT(early.nonWhite, 0);
    EXPECT_LT(early.nonWhite, late.nonWhite);
    EXPECT_GT(early.meanRow, late.meanRow + 10.0);
}

TEST_F(StrandSceneRender, SameSeedGivesTheSamePixels) {
    const float t = 0.4f;
    const Pixels first = render(t);

    buildStrandsForTest(kSeed, false, kHeightUnits);
    strandScene = StrandSceneState();
    EXPECT_EQ(render(t), first);

    buildStrandsForTest(kSeed + 1, false, kHeightUnits);
    strandScene = StrandSceneState();
    EXPECT_NE(render(t), first);
}

TEST_F(StrandSceneRender, LoudnessCutsToTheNextShot) {
    // 20 a frame: the energy reaches 60 after three frames, and the fourth passes 70.
    loudnessTrack = {20.0f, 20.0f, 20.0f, 20.0f};
    const float t = 0.25f;
    const Pixels before = render(t);
    EXPECT_EQ(render(t), before);
    EXPECT_EQ(render(t), before);
    EXPECT_EQ(strandScene.currentShot, 0);
    const Pixels after = render(t);
    EXPECT_EQ(strandScene.currentShot, 1);
    EXPECT_FLOAT_EQ(strandScene.spectrumEnergy, 10.0f);
    EXPECT_NE(after, before);
}

TEST_F(StrandSceneRender, LeavesLightAndFogAsTheLayoutAndMusicSay) {
    struct Case {
        bool radial;
        bool follows;
        float loudness;
        float fogStart, fogEnd, ambient;
    } cases[] = {
        {false, false, 10.0f, 100.0f, 190.0f, 0.2f},
        {true, true, 10.0f, 120.0f, 210.0f, 0.6f},
    };
    for (const Case& c : cases) {
        RunPlan.layoutVariant = c.radial;
        RunPlan.lightFollowsSpectrum = c.follows;
        loudnessTrack = {c.loudness};
        loudnessFrame = 0;
        render(0.3f);
        GLfloat start = 0, end = 0, colour[4] = {}, ambient[4] = {};
        glGetFloatv(GL_FOG_START, &start);
        glGetFloatv(GL_FOG_END, &end);
        glGetFloatv(GL_FOG_COLOR, colour);
        glGetLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
        EXPECT_EQ(start, c.fogStart);
        EXPECT_EQ(end, c.fogEnd);
        EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
        EXPECT_FLOAT_EQ(ambient[0], c.ambient);
        // Lighting and fog are off again, and the card left its own state for the next frame.
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
}
