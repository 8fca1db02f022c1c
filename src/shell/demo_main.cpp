#include "shell/demo_main.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "audio/audio_device.h"        // Required for: AudioDevice::outputNames
#include "audio/sound.h"               // Required for: Track::play
#include "os/boot_ticks.h"             // Required for: bootTickCount
#include "os/heap_policy.h"            // Required for: keepFreedHeapForReuse, returnFreedHeap, heap figures
#include "os/interrupt.h"              // Required for: endAtOnceOnInterrupt, catchInterrupt, endAsInterrupted
#include "os/monotonic_clock.h"        // Required for: monotonicNanoseconds
#include "os/printable_name.h"         // Required for: printableName
#include "platform/demo_clock.h"       // Required for: demoClock
#include "platform/desktop_names.h"    // Required for: setDesktopNames
#include "platform/foreign_window.h"   // Required for: screenSaverRootWindow
#include "platform/gl_window.h"        // Required for: WindowRequest, glWindow
#include "platform/input.h"            // Required for: endOnAnyInput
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

void printSettings() {
    std::fprintf(stderr, "halcyone: settings %dx%d fullscreen=%d music=%d fsaa=%d\n", DemoSettings.width,
                 DemoSettings.height, DemoSettings.fullscreen ? 1 : 0, DemoSettings.musicEnabled ? 1 : 0,
                 DemoSettings.fsaaSamples);
}

const char kWindowGone[] = "halcyone: the window to draw in has gone\n";

// The screen saver's silence: the songs are mixed without a device, at the pace of the clock, so
// the scenes follow them as they would follow the sound heard.
struct QuietMix {
    std::int64_t runStartNs = 0;
    std::int64_t framesAtStart = 0;
    std::vector<float> scratch;
};
QuietMix quietMix;

void startQuietMix() {
    quietMix.runStartNs = monotonicNanoseconds();
    quietMix.framesAtStart = Sound::framesMixed();
}

void mixUpToNow() {
    // At most a second of sound a frame: after a stall (a suspended machine) the mix catches up
    // over a few frames instead of decoding minutes in one.
    constexpr std::int64_t kMostPerFrame = Sound::kSampleRate;
    constexpr std::int64_t kChunk = 4096;
    const std::int64_t elapsedNs = monotonicNanoseconds() - quietMix.runStartNs;
    const std::int64_t due = quietMix.framesAtStart + elapsedNs / 1000 * Sound::kSampleRate / 1000000;
    std::int64_t left = std::min(due - Sound::framesMixed(), kMostPerFrame);
    while (left > 0) {
        const int frames = int(std::min(left, kChunk));
        quietMix.scratch.resize(size_t(frames) * 2);
        Sound::mixOffline(quietMix.scratch.data(), frames);
        left -= frames;
    }
}

bool startQuietSound() {
    std::string reason;
    if (startSound(SoundOutput::Offline, &reason) == SoundStart::Started) return true;
    std::fprintf(stderr, "halcyone: cannot start the sound mixer%s%s\n", reason.empty() ? "" : ": ",
                 printableName(reason).c_str());
    return false;
}

// The seed of the run after `previous`: the next number when the first was given (so a whole
// endless session can be replayed), else the tick count, never the same seed twice in a row.
std::uint32_t nextSeed(const CommandLine& commandLine, std::uint32_t previous) {
    if (commandLine.seedGiven) return previous + 1;
    const std::uint32_t ticks = bootTickCount();
    return ticks != previous ? ticks : ticks + 1;
}

const std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();

void reportFirstFrame() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startTime);
    std::fprintf(stderr, "halcyone: first frame %lld ms after start\n", static_cast<long long>(ms.count()));
}

// Whether the program has shown anything yet: a given window that goes before it has failed the
// start-up, one that goes later has only ended the play.
bool frameShown = false;
bool reportingFirstFrame = false;
void noteFirstFrame() {
    if (!frameShown && reportingFirstFrame) reportFirstFrame();
    frameShown = true;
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
    const bool saver = commandLine.saverMode();
    // Until the window is up nothing needs restoring: a signal ends the start-up at once. A screen
    // saver changes nothing that needs restoring at all, and must be gone at once when told.
    endAtOnceOnInterrupt(saver ? "screen-saver play" : "start-up");
    keepFreedHeapForReuse();
    setDesktopNames();
    setDataDir(commandLine.dataDir);
    const char* noDisplay = missingDisplayReason();
    if (*noDisplay != '\0') {
        std::fprintf(stderr, "halcyone: %s\n", noDisplay);
        return 1;
    }
    NativeWindow givenWindow = 0;
    if (saver && !commandLine.saverWindow) {
        std::string reason;
        givenWindow = commandLine.root ? screenSaverRootWindow(&reason) : NativeWindow(commandLine.windowId);
        if (givenWindow == 0) {
            std::fprintf(stderr, "halcyone: %s\n", printableName(reason).c_str());
            return 1;
        }
    }

    if (commandLine.showDialog && !saver) {
        const SetupDialogResult dialog = runSetupDialog();
        if (!dialog.shown) {
            std::fprintf(stderr, "halcyone: cannot show the setup dialog: %s\n", dialog.error.c_str());
            return 1;
        }
        DemoSettings = dialog.settings;
        if (!DemoSettings.runConfirmed) return 0;
    } else {
        DemoSettings = settingsFromFlags(commandLine);
        if (saver) DemoSettings.fullscreen = false;
    }
    if (commandLine.verbose && !saver) printSettings();

    WindowRequest window;
    window.width = DemoSettings.width;
    window.height = DemoSettings.height;
    window.fullscreen = DemoSettings.fullscreen;
    window.samples = DemoSettings.fsaaSamples;
    window.foreignWindow = givenWindow;
    window.allowScreenSaver = saver;
    window.coverAllDisplays = commandLine.saverWindow;
    if (!glWindow.create(window)) {
        if (saver)
            std::fprintf(stderr, "halcyone: %s\n", printableName(glWindow.error()).c_str());
        else
            std::fprintf(stderr, "halcyone: cannot open the demo window: %s\n", glWindow.error().c_str());
        return 1;
    }
    // The picture's size for the fonts and the first viewport: the window's own when it was given.
    if (saver) glWindow.drawableSize(&DemoSettings.width, &DemoSettings.height);
    if (commandLine.saverWindow) endOnAnyInput();
    if (commandLine.verbose && saver) printSettings();
    FullscreenGuard fullscreenGuard;
    // A full-screen window owns the display's mode: from here on a signal stops the run at the next
    // frame, like the close box, so that the mode is given back.
    if (!saver) catchInterrupt();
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
    glWindow.setFrameCap(commandLine.frameCap());
    if (commandLine.verbose && commandLine.frameCap() > 0)
        std::fprintf(stderr, "halcyone: at most %d frames a second\n", commandLine.frameCap());
    // A screen saver is silent unless asked: the songs are mixed all the same, for the scenes.
    const bool quiet = saver && !commandLine.sound;
    if (DemoSettings.musicEnabled && !(quiet ? startQuietSound() : startLiveSound(commandLine.audioDevice))) return 1;

    const bool endless = commandLine.endlessPlay();
    std::uint32_t seed = commandLine.seedGiven ? commandLine.seed : bootTickCount();
    std::fprintf(stderr, "halcyone: seed %u\n", unsigned(seed));
    std::fflush(stderr);

    buildFonts();
    handBoxPiecesToWindow();
    FrameLoopEnd end = FrameLoopEnd::Quit;
    for (bool first = true;; first = false) {
        if (!first) {
            std::fprintf(stderr, "halcyone: seed %u\n", unsigned(seed));
            std::fflush(stderr);
        }
        // The first bar stands on the fresh context's black; a later run's on the white its
        // predecessor faded to.
        takeQuitDuringLoading();
        drawLoadingScreen(0.0f);
        RunSetupHooks hooks;
        hooks.progress = loadingProgress;
        setUpRun(seed, hooks);
        endIfInterrupted(" during start-up");
        // The first run's loading lets keys go, as a single run's does; a later run's loading is
        // part of the play that ESC and the close box end.
        if (takeQuitDuringLoading() && !first) {
            end = FrameLoopEnd::Quit;
            break;
        }
        if (glWindow.windowGone()) {
            std::fputs(kWindowGone, stderr);
            if (DemoSettings.musicEnabled) stopSound();
            return frameShown ? 0 : 1;
        }

        if (DemoSettings.musicEnabled) tracks[RunPlan.currentSong].play();
        demoClock.start();
        if (quiet) startQuietMix();
        EffectFrameStatistics frames;
        reportingFirstFrame = commandLine.verbose;
        end = runFrameLoop(noteFirstFrame, commandLine.verbose ? &frames : nullptr,
                           quiet && DemoSettings.musicEnabled ? mixUpToNow : nullptr);
        if (commandLine.verbose) printFrameReport(stderr, frames);
        if (!endless || end != FrameLoopEnd::TimeLineOver) break;
        forgetRun();
        // The driver keeps memory sized by the frames it has drawn (llvmpipe: several MB more after
        // a large structure than after a small one) until its context goes: each run gets a fresh
        // context, as the first one had, with the fonts made again in it.
        if (!glWindow.renewContext()) {
            std::fprintf(stderr, "halcyone: %s\n", printableName(glWindow.error()).c_str());
            if (DemoSettings.musicEnabled) stopSound();
            return 1;
        }
        buildFonts();
        returnFreedHeap();
        if (commandLine.verbose)
            std::fprintf(stderr, "halcyone: run over, %ld kB resident, %ld kB of heap in use\n", residentKilobytes(),
                         heapInUseKilobytes());
        seed = nextSeed(commandLine, seed);
    }

    if (DemoSettings.musicEnabled) stopSound();
    endIfInterrupted("");
    if (end == FrameLoopEnd::WindowGone) {
        std::fputs(kWindowGone, stderr);
        return frameShown ? 0 : 1;
    }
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
