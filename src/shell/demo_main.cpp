#include "shell/demo_main.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "audio/audio_device.h"        // Required for: AudioDevice::outputNames
#include "audio/sound.h"               // Required for: Track::play
#include "os/boot_ticks.h"             // Required for: bootTickCount
#include "os/heap_policy.h"            // Required for: keepFreedHeapForReuse
#include "os/interrupt.h"              // Required for: endAtOnceOnInterrupt, catchInterrupt, endAsInterrupted
#include "os/printable_name.h"         // Required for: printableName
#include "platform/demo_clock.h"       // Required for: demoClock
#include "platform/desktop_names.h"    // Required for: setDesktopNames
#include "platform/gl_window.h"        // Required for: WindowRequest, glWindow
#include "platform/system_services.h"  // Required for: missingDisplayReason
#include "run/demo_globals.h"          // Required for: tracks
#include "run/demo_settings.h"         // Required for: DemoSettingsRecord, DemoSettings
#include "run/run_plan.h"              // Required for: RunPlan
#include "shell/command_line.h"
#include "shell/frame_loop.h"
#include "shell/frame_report.h"
#include "shell/media_paths.h"
#include "shell/platform_glue.h"
#include "shell/run_setup.h"
#include "shell/setup_dialog.h"
#include "shell/sound_lifetime.h"

namespace {

// A signal that stopped the run once the window was up: the display gets its mode back and the
// process ends as the signal would.
void endIfInterrupted(const char* stage) {
    if (!interruptRequested()) return;
    glWindow.leaveFullscreen();
    std::fprintf(stderr, "halcyone: stopped by %s%s\n", interruptName(), stage);
    std::fflush(stderr);
    endAsInterrupted();
}

// The loading bar's first frame is drawn before the run is set up (on the black of the fresh
// context); the set-up's own report of 0 must not draw it a second time, on white.
void loadingProgress(float value, void*) {
    // Between loading steps a signal ends the start-up without waiting for the rest.
    endIfInterrupted(" during start-up");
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

bool startLiveSound(const std::string& deviceName) {
    std::string reason;
    switch (startSound(SoundOutput::Device, &reason, deviceName)) {
        case SoundStart::Started: return true;
        case SoundStart::NotCreated:
            std::fprintf(stderr, "halcyone: cannot create the sound system: %s\n", reason.c_str());
            return false;
        case SoundStart::NotStarted:
            std::fprintf(stderr, "halcyone: %s\n",
                         reason.empty() ? "cannot start the sound output" : printableName(reason).c_str());
            return false;
    }
    return false;
}

}  // namespace

int runDemo(const CommandLine& commandLine) {
    // Until the window is up nothing needs restoring: a signal ends the start-up at once.
    endAtOnceOnInterrupt("start-up");
    keepFreedHeapForReuse();
    setDesktopNames();
    setDataDir(commandLine.dataDir);
    const char* noDisplay = missingDisplayReason();
    if (*noDisplay != '\0') {
        std::fprintf(stderr, "halcyone: %s\n", noDisplay);
        return 1;
    }

    if (commandLine.showDialog) {
        const SetupDialogResult dialog = runSetupDialog();
        if (!dialog.shown) {
            std::fprintf(stderr, "halcyone: cannot show the setup dialog: %s\n", dialog.error.c_str());
            return 1;
        }
        DemoSettings = dialog.settings;
        if (!DemoSettings.runConfirmed) return 0;
    } else {
        DemoSettings = settingsFromFlags(commandLine);
    }
    if (commandLine.verbose) {
        std::fprintf(stderr, "halcyone: settings %dx%d fullscreen=%d music=%d fsaa=%d\n", DemoSettings.width,
                     DemoSettings.height, DemoSettings.fullscreen ? 1 : 0, DemoSettings.musicEnabled ? 1 : 0,
                     DemoSettings.fsaaSamples);
    }

    WindowRequest window;
    window.width = DemoSettings.width;
    window.height = DemoSettings.height;
    window.fullscreen = DemoSettings.fullscreen;
    window.samples = DemoSettings.fsaaSamples;
    if (!glWindow.create(window)) {
        std::fprintf(stderr, "halcyone: cannot open the demo window: %s\n", glWindow.error().c_str());
        return 1;
    }
    FullscreenGuard fullscreenGuard;
    // A full-screen window owns the display's mode: from here on a signal stops the run at the next
    // frame, like the close box, so that the mode is given back.
    catchInterrupt();
    if (commandLine.verbose) {
        int drawableWidth = 0, drawableHeight = 0;
        glWindow.drawableSize(&drawableWidth, &drawableHeight);
        if (glWindow.vsyncEnabled())
            std::fprintf(stderr, "halcyone: window %dx%d, %d samples, vertical sync, drawable %dx%d\n",
                         DemoSettings.width, DemoSettings.height, glWindow.samples(), drawableWidth, drawableHeight);
        else
            std::fprintf(stderr,
                         "halcyone: window %dx%d, %d samples, no vertical sync: frames paced to %.0f Hz, drawable "
                         "%dx%d\n",
                         DemoSettings.width, DemoSettings.height, glWindow.samples(), glWindow.refreshHz(),
                         drawableWidth, drawableHeight);
    }
    if (DemoSettings.musicEnabled && !startLiveSound(commandLine.audioDevice)) return 1;

    const std::uint32_t seed = commandLine.seedGiven ? commandLine.seed : bootTickCount();
    std::fprintf(stderr, "halcyone: seed %u\n", unsigned(seed));

    buildFonts();
    handBoxPiecesToWindow();
    drawLoadingScreen(0.0f);
    RunSetupHooks hooks;
    hooks.progress = loadingProgress;
    setUpRun(seed, hooks);
    endIfInterrupted(" during start-up");

    if (DemoSettings.musicEnabled) tracks[RunPlan.currentSong].play();
    demoClock.start();
    EffectFrameStatistics frames;
    runFrameLoop(commandLine.verbose ? reportFirstFrame : nullptr, commandLine.verbose ? &frames : nullptr);

    if (DemoSettings.musicEnabled) stopSound();
    if (commandLine.verbose) printFrameReport(stderr, frames);
    endIfInterrupted("");
    return 0;
}

int listAudioDevices() {
    setDesktopNames();
    std::vector<std::string> names;
    std::string driver, reason;
    if (!AudioDevice::outputNames(&names, &driver, &reason)) {
        std::fprintf(stderr, "halcyone: %s\n", printableName(reason).c_str());
        return 1;
    }
    if (names.empty())
        std::fprintf(stderr,
                     "halcyone: the '%s' audio driver names no output devices (SDL_AUDIODRIVER picks another)\n",
                     driver.c_str());
    for (const std::string& name : names) std::printf("%s\n", name.c_str());
    return 0;
}
