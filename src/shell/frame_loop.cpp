#include "shell/frame_loop.h"

#include <chrono>

#include "math/timing.h"         // Required for: inWindow
#include "os/interrupt.h"        // Required for: interruptRequested
#include "platform/gl_window.h"  // Required for: glWindow, its picture fitting and full-screen toggle
#include "platform/input.h"      // Required for: InputEvent, pollInputEvent, readSeekKeys
#include "run/demo_globals.h"    // Required for: debugOverlay
#include "run/run_plan.h"        // Required for: RunPlan
#include "shell/frame.h"
#include "shell/frame_report.h"

namespace {
using Clock = std::chrono::steady_clock;

void countFrame(EffectFrameStatistics* statistics, int t, Clock::time_point shown, Clock::time_point* previous,
                bool first) {
    if (statistics == nullptr) return;
    if (!first) {
        const double seconds = std::chrono::duration<double>(shown - *previous).count();
        for (int i = 0; i < 2; ++i)
            if (inWindow(t, RunPlan.effectWindow[i])) {
                statistics->effect[i].add(seconds);
                break;
            }
    }
    *previous = shown;
}

// The demo's 4:3 picture in a window of its own; a window given by another program is filled at
// its own shape.
double pictureAspect() {
    if (!glWindow.drawsAtWindowShape()) return kDemoAspect;
    int width = 0, height = 0;
    glWindow.drawableSize(&width, &height);
    return width > 0 && height > 0 ? double(width) / double(height) : kDemoAspect;
}
}  // namespace

FrameLoopEnd runFrameLoop(void (*afterFirstFrame)(), EffectFrameStatistics* statistics, void (*beforeFrame)()) {
    bool first = true;
    Clock::time_point previous;
    for (;;) {
        // A signal (Ctrl-C, kill) ends the run as the close box does; the caller says why.
        if (interruptRequested()) return FrameLoopEnd::Quit;
        const InputEvent event = pollInputEvent();
        if (event != InputEvent::None) {
            if (event == InputEvent::Quit || event == InputEvent::Escape) return FrameLoopEnd::Quit;
            if (event == InputEvent::Space) debugOverlay = !debugOverlay;
            if (event == InputEvent::ToggleFullscreen) glWindow.toggleDesktopFullscreen();
            continue;
        }
        glWindow.fitPicture();
        if (glWindow.windowGone()) return FrameLoopEnd::WindowGone;
        if (beforeFrame != nullptr) beforeFrame();
        const int t = drawDemoFrame(readSeekKeys(), pictureAspect());
        glWindow.present();
        countFrame(statistics, t, Clock::now(), &previous, first);
        if (first && afterFirstFrame != nullptr) afterFirstFrame();
        first = false;
        if (finishDemoFrame(t)) return FrameLoopEnd::TimeLineOver;
    }
}
