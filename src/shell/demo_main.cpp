#include "shell/demo_main.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "audio/sound.h"
#include "platform/bitmap_font.h"
#include "platform/demo_clock.h"
#include "platform/gl_window.h"
#include "platform/loading_screen.h"
#include "shell/command_line.h"
#include "shell/demo_globals.h"
#include "shell/demo_settings.h"
#include "shell/frame_loop.h"
#include "shell/media_paths.h"
#include "shell/run_plan.h"
#include "shell/run_setup.h"
#include "shell/setup_dialog.h"

namespace {

bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The loading bar's first frame is drawn before the run is set up (on the black of the fresh
// context); the set-up's own report of 0 must not draw it a second time, on white.
void loadingProgress(float value, void*) {
    if (value > 0.0f) drawLoadingScreen(value);
}

const std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();

void reportFirstFrame() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startTime);
    std::fprintf(stderr, "halcyone: first frame %lld ms after start\n", static_cast<long long>(ms.count()));
}

// A full-screen mode change belongs to this process: give the desktop its mode back however the
// run ends.
struct FullscreenGuard {
    ~FullscreenGuard() { glWindow.leaveFullscreen(); }
};

bool startSound() {
    try {
        soundSystem = Sound::create();
    } catch (const char* message) {
        std::fprintf(stderr, "halcyone: cannot create the sound system: %s\n", message);
        return false;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "halcyone: cannot create the sound system: %s\n", e.what());
        return false;
    }
    if (!Sound::init()) {
        std::fprintf(stderr, "halcyone: cannot start the sound output\n");
        return false;
    }
    return true;
}

void stopSound() {
    tracks[RunPlan.currentSong].pause();
    tracks[0].release();
    tracks[1].release();
    Sound::destroy();
    soundSystem = nullptr;
}

}  // namespace

DemoSettingsRecord settingsFromFlags(const CommandLine& c) {
    DemoSettingsRecord s;
    s.width = c.width;
    s.height = c.height;
    s.fsaaSamples = c.fsaaSamples;
    s.fullscreen = c.fullscreenGiven ? c.fullscreen : true;
    s.musicEnabled = !c.noMusic;
    s.runConfirmed = true;
    return s;
}

std::uint32_t bootTickCount() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u);
}

const char* missingDisplayReason() {
    if (hasEnv("SDL_VIDEODRIVER") || hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY")) return "";
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (use --render FILE.mp4 to render "
           "the demo to a video instead)";
}

int runDemo(const CommandLine& commandLine) {
    setDataDir(commandLine.dataDir);
    const char* noDisplay = missingDisplayReason();
    if (*noDisplay != '\0') {
        std::fprintf(stderr, "halcyone: %s\n", noDisplay);
        return 1;
    }

    if (commandLine.showDialog) {
        std::string error;
        if (!runSetupDialog(&error)) {
            std::fprintf(stderr, "halcyone: cannot show the setup dialog: %s\n", error.c_str());
            return 1;
        }
        if (!DemoSettings.runConfirmed) return 0;
    } else {
        DemoSettings = settingsFromFlags(commandLine);
    }
    if (commandLine.verbose) {
        std::printf("halcyone: settings %dx%d fullscreen=%d music=%d fsaa=%d\n", DemoSettings.width,
                    DemoSettings.height, DemoSettings.fullscreen ? 1 : 0, DemoSettings.musicEnabled ? 1 : 0,
                    DemoSettings.fsaaSamples);
        std::fflush(stdout);
    }

    if (!glWindow.create(DemoSettings.fsaaSamples)) {
        std::fprintf(stderr, "halcyone: cannot open the demo window: %s\n", glWindow.error().c_str());
        return 1;
    }
    FullscreenGuard fullscreenGuard;
    if (commandLine.verbose) {
        if (glWindow.vsyncEnabled())
            std::fprintf(stderr, "halcyone: window %dx%d, %d samples, vertical sync\n", DemoSettings.width,
                         DemoSettings.height, glWindow.samples());
        else
            std::fprintf(stderr, "halcyone: window %dx%d, %d samples, no vertical sync: frames paced to %.0f Hz\n",
                         DemoSettings.width, DemoSettings.height, glWindow.samples(), glWindow.refreshHz());
    }
    if (DemoSettings.musicEnabled && !startSound()) return 1;

    const std::uint32_t seed = commandLine.seedGiven ? commandLine.seed : bootTickCount();
    std::fprintf(stderr, "halcyone: seed %u\n", unsigned(seed));

    buildFonts();
    drawLoadingScreen(0.0f);
    RunSetupHooks hooks;
    hooks.progress = loadingProgress;
    setUpRun(seed, hooks);

    if (DemoSettings.musicEnabled) tracks[RunPlan.currentSong].play();
    demoClock.start();
    runFrameLoop(commandLine.verbose ? reportFirstFrame : nullptr);

    if (DemoSettings.musicEnabled) stopSound();
    return 0;
}
