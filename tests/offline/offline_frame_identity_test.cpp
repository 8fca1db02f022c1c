// A frame of an offline render is the frame the real-time code draws at that time: the program's
// PNG files against the shell's own start-up and frame functions driven here, in this process, with
// the demo clock and the sound moved by hand to each frame's time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "offline/offline_output.h"
#include "platform/demo_clock.h"
#include "platform/framebuffer.h"
#include "platform/gl_window.h"
#include "platform/loading_screen.h"
#include "run/demo_globals.h"
#include "run/demo_settings.h"
#include "run/run_plan.h"
#include "shell/frame.h"
#include "shell/media_paths.h"
#include "shell/platform_glue.h"
#include "shell/run_setup.h"
#include "support/media_folder.h"
#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {
// A value of 0 is skipped because the test draws that first loading frame itself before setUpRun
// gets this hook.
void loadingProgress(float value, void*) {
    if (value > 0.0f) renderLoadingFrame(value, clearColour);
}
}  // namespace

TEST(OfflineFrameIdentity, RenderedFramesAreTheRealTimeFramesAtTheirTimes) {
    const int width = 320, height = 240, fps = 10, frames = 30;
    const std::uint32_t seed = 17;
    ScratchDir dir;
    const std::string media = dir.file("media"), out = dir.file("frames");
    std::filesystem::create_directories(media);
    MediaFolderOptions shortSongs;
    shortSongs.songSeconds = 1.0;
    std::string error;
    ASSERT_TRUE(writeMediaFolder(media, shortSongs, &error)) << error;
    // The size, rate and seed given as text must match the constants above, and the 4 after --fsaa
    // must match the sample count of the window created below, or the two sides draw different
    // pictures. At 10 fps, --to 3000 leaves frames 0 to 29, which is the 30 the loop compares.
    const ProgramResult r = runProgram({HALCYONE_BINARY, "--size", "320x240", "--fps", "10", "--seed", "17", "--data",
                                        media, "--frames", out, "--to", "3000", "--fsaa", "4"},
                                       240000);
    ASSERT_EQ(r.status, 0) << r.err;

    // The real-time start-up, as the program runs it after opening its window and sound.
    DemoSettings.width = width;
    DemoSettings.height = height;
    DemoSettings.musicEnabled = true;
    DemoSettings.runConfirmed = true;
    setDataDir(media);
    ASSERT_TRUE(glWindow.create(offscreenWindow(width, height, 4))) << glWindow.error();
    soundSystem = Sound::create();
    ASSERT_TRUE(Sound::initOffline());
    buildFonts();
    renderLoadingFrame(0.0f, clearColour);
    RunSetupHooks hooks;
    hooks.progress = loadingProgress;
    setUpRun(seed, hooks);
    // The song starts before the clock does and nothing is mixed in between, so both begin at the
    // start of the time line and the loop can move them together.
    tracks[RunPlan.currentSong].play();
    ManualClockSource manual;
    demoClock.setSource(manual.source());
    demoClock.start();

    std::vector<float> sound;
    long mixed = 0;
    int compared = 0;
    for (int i = 0; i < frames; ++i) {
        manual.ticks = std::uint64_t(i) * manual.ticksPerSecond / fps;
        // The position is worked out from i each time instead of being summed up, so rounding
        // never accumulates. Only the part since the last frame is mixed, and it is mixed before
        // drawing so that the sound stands at this frame's time. For frame 0 there is nothing to
        // mix.
        const long heard = long(i) * Sound::kSampleRate / fps;
        sound.assign(size_t(heard - mixed) * 2, 0.0f);
        if (heard > mixed) Sound::mixOffline(sound.data(), int(heard - mixed));
        mixed = heard;
        const int t = drawDemoFrame(SeekKeys{}, double(width) / height);
        // The window is multisampled, so its samples are resolved before the pixels are read, and
        // the reading comes before finishDemoFrame ends the frame.
        glWindow.resolveFrame();
        const std::vector<unsigned char> drawn = readFramebufferTopDown(width, height);
        finishDemoFrame(t);

        PngPicture written;
        ASSERT_TRUE(readPng(out + "/" + OfflineOutput::frameFileName(i), &written)) << "frame " << i;
        ASSERT_EQ(written.width, width);
        ASSERT_EQ(written.height, height);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two pictures of 307200 bytes
        // each.
        EXPECT_TRUE(written.rgba == drawn) << "frame " << i << " (t = " << t << " ms) differs";
        ++compared;
    }
    EXPECT_EQ(compared, frames);
    // The end time is exclusive: frame 30 would lie at exactly 3000 ms and must not be written.
    EXPECT_FALSE(fileExists(out + "/" + OfflineOutput::frameFileName(frames)));
}
