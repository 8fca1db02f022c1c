#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "audio/sound.h"
#include "math/camera_path_set.h"
#include "math/timing.h"
#include "platform/bitmap_font.h"
#include "platform/demo_clock.h"
#include "run/demo_globals.h"
#include "run/run_plan.h"
#include "shell/frame.h"
#include "support/gl_frame.h"

namespace {

std::vector<float> renderedProgress;
void recordProgress(float progress) { renderedProgress.push_back(progress); }

constexpr int kW = 320;
constexpr int kH = 240;

// A run whose effect windows never contain the frame times used below, so only the shell's own
// drawing (clear, fade, overlay) and its song logic are exercised.
class DemoFrame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(openTestGL(kW, kH, &error)) << error;
        demoClock.setSource(manual.source());
        demoClock.start();
        tracks = new Track[2];
        cameraRig = new CameraPathSet(1);
        RunPlan.effectWindow[0] = {0, 1000};
        RunPlan.effectWindow[1] = {1000, 1500};
        RunPlan.endTailMs = 3000;
        RunPlan.currentSong = 0;
        debugOverlay = false;
        glClearColor(0, 0, 0, 1);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
    }
    void TearDown() override {
        delete cameraRig;
        cameraRig = nullptr;
        delete[] tracks;
        tracks = nullptr;
        demoClock.setSource(systemClockSource());
    }

    // Moves the wall clock to ms after start and draws a frame with no keys held.
    int frameAt(int ms) {
        manual.advanceSeconds(ms / 1000.0 - elapsed);
        elapsed = ms / 1000.0;
        return drawDemoFrame(SeekKeys{}, kDemoAspect);
    }

    ManualClockSource manual;
    double elapsed = 0.0;
};

}  // namespace

TEST(RunScene, CallsTheSceneOnlyInsideItsWindowWithItsProgress) {
    const TimeWindow window{100, 300};
    const struct {
        int t;
        bool drawn;
        float progress;
    } cases[] = {{99, false, 0},    {100, true, 0.0f}, {200, true, 0.5f},
                 {300, true, 1.0f}, {301, false, 0},   {-5, false, 0}};
    for (const auto& c : cases) {
        renderedProgress.clear();
        runScene(recordProgress, c.t, window);
        ASSERT_EQ(renderedProgress.size(), c.drawn ? 1u : 0u) << c.t;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(renderedProgress[0], c.progress) << c.t;
        }
    }
}

TEST_F(DemoFrame, TimeComesFromTheClockAndTheSeekKeys) {
    EXPECT_EQ(frameAt(250), 250);
    SeekKeys keys;
    keys.right = true;
    EXPECT_NEAR(drawDemoFrame(keys, kDemoAspect), 300, 1);
    keys.shift = true;
    EXPECT_NEAR(drawDemoFrame(keys, kDemoAspect), 800, 1);
    keys.left = true;  // both held: they cancel
    EXPECT_NEAR(drawDemoFrame(keys, kDemoAspect), 800, 1);
    keys.right = false;
    keys.shift = false;
    EXPECT_NEAR(drawDemoFrame(keys, kDemoAspect), 750, 1);
}

TEST_F(DemoFrame, SecondSongTakesOverOnceAfterTheFirstWindowAndStays) {
    demoClock.seek(-0.5f);
    EXPECT_EQ(frameAt(100), -400);
    EXPECT_EQ(RunPlan.currentSong, 0);
    EXPECT_EQ(frameAt(1500), 1000);
    EXPECT_EQ(RunPlan.currentSong, 0) << "the switch needs t past the window's end";
    EXPECT_EQ(frameAt(1510), 1010);
    EXPECT_EQ(RunPlan.currentSong, 1);
    demoClock.seek(-1.0f);
    frameAt(1520);
    EXPECT_EQ(RunPlan.currentSong, 1) << "no switch back";
}

TEST_F(DemoFrame, TimeLineEndsAfterTheSecondWindowAndTheTail) {
    RunPlan.currentSong = 1;
    EXPECT_FALSE(finishDemoFrame(1500));
    EXPECT_FALSE(finishDemoFrame(4499));
    EXPECT_TRUE(finishDemoFrame(4500));
    EXPECT_TRUE(finishDemoFrame(90000));
}

TEST_F(DemoFrame, EndFadeWhitensThePictureOverTheLastTwoSeconds) {
    // The second window ends at 1500: the fade runs from -500 to 1500. The clock is seeked back so
    // that the frame times stay outside both effect windows.
    const struct {
        float seekSeconds;
        int wallMs;
        int grey;
    } cases[] = {{-0.6f, 0, 0}, {-0.1f, 0, 51}, {0.0f, 1600, 255}};
    for (const auto& c : cases) {
        demoClock.start();
        demoClock.seek(c.seekSeconds);
        const int t = frameAt(c.wallMs);
        const GlFrame f = GlFrame::grab(kW, kH);
        const int grey = c.grey;
        EXPECT_EQ(f.count([grey](const Rgb& p) { return !near(p, grey, grey, grey, 2); }), 0) << t;
        glDisable(GL_BLEND);
    }
}

TEST_F(DemoFrame, DebugOverlayWritesRedTextOnlyWhenOn) {
    buildFontsForWidth(kW);
    demoClock.seek(-5.0f);  // before the fade, so any text stands on the black clear colour
    frameAt(0);
    EXPECT_EQ(GlFrame::grab(kW, kH).count(isRed), 0);
    debugOverlay = true;
    frameAt(20);
    const GlFrame f = GlFrame::grab(kW, kH);
    EXPECT_GT(f.count(isRed), 200);
    // Three lines in the upper half of the picture.
    int redRows = 0;
    for (int y = 0; y < kH / 2; ++y)
        for (int x = 0; x < kW; ++x)
            if (isRed(f.at(x, y))) {
                ++redRows;
                break;
            }
    EXPECT_GT(redRows, 30);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 1.0f) << "white again after the overlay";
}
