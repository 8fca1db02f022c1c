#include "shell/browser_run.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/gl_headers.h"

#include "audio/sound.h"             // Required for: Track::play, Track::setPaused
#include "os/boot_ticks.h"           // Required for: bootTickCount
#include "os/printable_name.h"       // Required for: printableName
#include "platform/demo_clock.h"     // Required for: demoClock
#include "platform/gl_window.h"      // Required for: WindowRequest, glWindow
#include "platform/input.h"          // Required for: InputEvent, pollInputEvent, readSeekKeys
#include "platform/page.h"           // Required for: tellPage, runEachBrowserFrame, watchPageVisibility
#include "run/demo_globals.h"        // Required for: tracks, debugOverlay
#include "run/demo_settings.h"       // Required for: DemoSettings
#include "run/run_plan.h"            // Required for: RunPlan
#include "shell/command_line.h"
#include "shell/demo_main.h"
#include "shell/frame.h"
#include "shell/media_paths.h"
#include "shell/plan_report.h"
#include "shell/platform_glue.h"
#include "shell/run_setup.h"
#include "shell/sound_lifetime.h"

namespace {
using Clock = std::chrono::steady_clock;

// Everything the browser's frame callbacks share: it outlives runInBrowser, which the frame loop
// unwinds.
struct BrowserDemo {
    std::unique_ptr<RunSetup> setup;  // until the last loading step is done
    bool hidden = false;
    Clock::time_point hiddenSince;
};
BrowserDemo demo;

void loadingProgress(float value, void*) {
    tellPageProgress(value);
    if (value > 0.0f) drawLoadingScreen(value);
}

// A hidden page gets no frames, while Web Audio would play on: the song is paused with the picture,
// and on return the clock is moved back by the time away, so both go on from where they stopped.
void visibilityChanged(bool hidden, void*) {
    if (hidden == demo.hidden || demo.setup != nullptr) return;
    demo.hidden = hidden;
    const bool music = DemoSettings.musicEnabled && tracks != nullptr;
    if (hidden) {
        demo.hiddenSince = Clock::now();
        if (music) tracks[RunPlan.currentSong].setPaused(true);
        return;
    }
    const float away = std::chrono::duration<float>(Clock::now() - demo.hiddenSince).count();
    demoClock.seek(-away);
    if (music) tracks[RunPlan.currentSong].setPaused(false);
}

void endDemo() {
    if (DemoSettings.musicEnabled) stopSound();
    tellPage(PageState::Ended);
}

// One refresh of the page: a loading step while loading, otherwise every waiting event and one
// frame. False once the demo has ended.
bool browserFrame(void*) {
    if (demo.setup != nullptr) {
        if (demo.setup->next()) return true;
        demo.setup.reset();
        if (DemoSettings.musicEnabled) tracks[RunPlan.currentSong].play();
        demoClock.start();
        tellPage(PageState::Playing);
        return true;
    }
    for (InputEvent event = pollInputEvent(); event != InputEvent::None; event = pollInputEvent()) {
        if (event == InputEvent::Quit || event == InputEvent::Escape) {
            endDemo();
            return false;
        }
        if (event == InputEvent::Space) debugOverlay = !debugOverlay;
        if (event == InputEvent::ToggleFullscreen) glWindow.toggleDesktopFullscreen();
    }
    glWindow.fitPicture();
    const int t = drawDemoFrame(readSeekKeys(), kDemoAspect);
    // gl4es draws glBitmap's glyphs (the overlay's text) when the frame is flushed; the browser shows
    // the frame when this callback returns, with no swap that would flush it.
    glFlush();
    glWindow.present();
    if (finishDemoFrame(t)) {
        endDemo();
        return false;
    }
    return true;
}

void fail(const std::string& message) {
    const std::string line = printableName(message);
    std::fprintf(stderr, "halcyone: %s\n", line.c_str());
    tellPage(PageState::Error, line);
}

int runDemoInPage(const CommandLine& commandLine) {
    DemoSettings = settingsFromFlags(commandLine);
    DemoSettings.fullscreen = false;
    tellPage(PageState::Loading);
    tellPageProgress(0.0f);

    WindowRequest window;
    window.width = DemoSettings.width;
    window.height = DemoSettings.height;
    window.samples = DemoSettings.fsaaSamples;
    if (!glWindow.create(window)) {
        fail(glWindow.error());
        return 1;
    }
    if (DemoSettings.musicEnabled) {
        std::string reason;
        if (startSound(SoundOutput::Device, &reason) != SoundStart::Started) {
            fail(reason.empty() ? "cannot start the sound output" : reason);
            return 1;
        }
    }
    const std::uint32_t seed = commandLine.seedGiven ? commandLine.seed : bootTickCount();
    std::fprintf(stderr, "halcyone: seed %u\n", unsigned(seed));

    buildFonts();
    handBoxPiecesToWindow();
    drawLoadingScreen(0.0f);
    RunSetupHooks hooks;
    hooks.progress = loadingProgress;
    demo.setup.reset(new RunSetup(seed, hooks));
    watchPageVisibility(visibilityChanged, nullptr);
    runEachBrowserFrame(browserFrame, nullptr);
    return 0;
}
}  // namespace

void tellPageBadCommandLine(const char* reason) { tellPage(PageState::Error, printableName(reason)); }

int runInBrowser(const CommandLine& commandLine) {
    setDataDir(commandLine.dataDir);
    if (commandLine.printPlan) {
        const int status = printPlan(commandLine);
        if (status == 0)
            tellPage(PageState::Plan);
        else
            tellPage(PageState::Error, "cannot print the plan");
        return status;
    }
    return runDemoInPage(commandLine);
}
