// Endless play sets up one run after another in one process: a run set up after others draws the
// very frames it draws when set up first, so nothing of an earlier run (its strands, the boxes the
// dissolve took, the scenes' frame-to-frame state, its songs, its pictures) is left to show.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "effects/dissolve/dissolve.h"
#include "effects/strands/strands.h"
#include "platform/demo_clock.h"
#include "platform/framebuffer.h"
#include "platform/gl_window.h"
#include "run/demo_globals.h"
#include "run/demo_settings.h"
#include "run/run_plan.h"
#include "shell/frame.h"
#include "shell/media_paths.h"
#include "shell/platform_glue.h"
#include "shell/run_setup.h"
#include "support/media_folder.h"
#include "support/scratch_dir.h"

namespace {
constexpr int kWidth = 160, kHeight = 120, kFps = 10;

struct WholeRun {
    std::vector<std::vector<unsigned char>> frames;
    std::size_t detachedAtEnd = 0;
};

// The whole time line of the run drawn from seed, as the frame loop would draw it at kFps, with the
// songs mixed up to each frame's time.
WholeRun playWholeRun(std::uint32_t seed) {
    WholeRun run;
    setUpRun(seed, RunSetupHooks());
    tracks[RunPlan.currentSong].play();
    ManualClockSource manual;
    demoClock.setSource(manual.source());
    demoClock.start();
    const std::int64_t mixedAtStart = Sound::framesMixed();
    std::vector<float> sound;
    for (int i = 0;; ++i) {
        manual.ticks = std::uint64_t(i) * manual.ticksPerSecond / kFps;
        const std::int64_t due = mixedAtStart + std::int64_t(i) * Sound::kSampleRate / kFps;
        const std::int64_t frames = due - Sound::framesMixed();
        sound.assign(size_t(frames > 0 ? frames : 0) * 2, 0.0f);
        if (frames > 0) Sound::mixOffline(sound.data(), int(frames));
        const int t = drawDemoFrame(SeekKeys{}, double(kWidth) / kHeight);
        glWindow.resolveFrame();
        run.frames.push_back(readFramebufferTopDown(kWidth, kHeight));
        if (finishDemoFrame(t)) break;
    }
    run.detachedAtEnd = DissolveState.detachedBoxes.size();
    return run;
}
}  // namespace

// Short songs in a folder of their own, an offscreen window of kWidth x kHeight with the fonts
// built, and the sound mixed without a device.
class RunAfterRun : public testing::Test {
protected:
    void SetUp() override {
        const std::string media = dir_.file("media");
        std::filesystem::create_directories(media);
        MediaFolderOptions shortSongs;
        shortSongs.songSeconds = 1.0;
        std::string error;
        ASSERT_TRUE(writeMediaFolder(media, shortSongs, &error)) << error;
        DemoSettings.width = kWidth;
        DemoSettings.height = kHeight;
        DemoSettings.musicEnabled = true;
        DemoSettings.runConfirmed = true;
        setDataDir(media);
        ASSERT_TRUE(glWindow.create(offscreenWindow(kWidth, kHeight, 0))) << glWindow.error();
        soundSystem = Sound::create();
        ASSERT_TRUE(Sound::initOffline());
        buildFonts();
    }
    void TearDown() override {
        Sound::destroy();
        soundSystem = nullptr;
    }

private:
    ScratchDir dir_;
};

TEST_F(RunAfterRun, ARunSetUpAfterOthersDrawsTheFramesItDrawsFirst) {
    const WholeRun first = playWholeRun(31);
    // A different run in between, played to its end as endless play does.
    const WholeRun other = playWholeRun(8);
    const WholeRun again = playWholeRun(31);

    // The runs are long enough to have taken the structure apart: what the test is about.
    ASSERT_GT(first.frames.size(), 30u);
    EXPECT_GT(first.detachedAtEnd, 0u);
    EXPECT_FALSE(first.frames == other.frames);
    ASSERT_EQ(again.frames.size(), first.frames.size());
    for (std::size_t i = 0; i < first.frames.size(); ++i)
        EXPECT_TRUE(again.frames[i] == first.frames[i]) << "frame " << i << " differs";
    EXPECT_EQ(again.detachedAtEnd, first.detachedAtEnd);
    // The earlier runs' objects are gone, not just hidden: one set of strands, built for this run.
    EXPECT_EQ(strandCount, 8);
}

// Endless play gives each run a new context once the one before is forgotten, and builds the
// fonts again in it: the run then draws what it draws in the first context, debug overlay and all.
TEST_F(RunAfterRun, ARunInARenewedContextDrawsTheFramesItDrawsInTheFirst) {
    const auto freshContext = [] {
        forgetRun();
        ASSERT_TRUE(glWindow.renewContext()) << glWindow.error();
        buildFonts();
    };
    debugOverlay = true;
    const WholeRun first = playWholeRun(31);
    freshContext();
    playWholeRun(8);
    freshContext();
    const WholeRun again = playWholeRun(31);
    debugOverlay = false;

    ASSERT_EQ(again.frames.size(), first.frames.size());
    for (std::size_t i = 0; i < first.frames.size(); ++i)
        EXPECT_TRUE(again.frames[i] == first.frames[i]) << "frame " << i << " differs";
}
