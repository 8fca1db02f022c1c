#include "shell/frame_loop.h"

#include "platform/gl_window.h"  // Required for: glWindow, its picture fitting and full-screen toggle
#include "platform/input.h"      // Required for: InputEvent, pollInputEvent, readSeekKeys
#include "run/demo_globals.h"    // Required for: debugOverlay
#include "shell/frame.h"

void runFrameLoop(void (*afterFirstFrame)()) {
    bool first = true;
    for (;;) {
        const InputEvent event = pollInputEvent();
        if (event != InputEvent::None) {
            if (event == InputEvent::Quit || event == InputEvent::Escape) return;
            if (event == InputEvent::Space) debugOverlay = !debugOverlay;
            if (event == InputEvent::ToggleFullscreen) glWindow.toggleDesktopFullscreen();
            continue;
        }
        glWindow.fitPicture();
        const int t = drawDemoFrame(readSeekKeys(), kDemoAspect);
        glWindow.present();
        if (first && afterFirstFrame != nullptr) afterFirstFrame();
        first = false;
        if (finishDemoFrame(t)) return;
    }
}
