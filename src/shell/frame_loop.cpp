#include "shell/frame_loop.h"

#include "io/interrupt.h"        // Required for: interruptRequested
#include "platform/gl_window.h"  // Required for: glWindow
#include "platform/input.h"      // Required for: InputEvent, pollInputEvent, readSeekKeys
#include "run/demo_globals.h"    // Required for: debugOverlay
#include "shell/frame.h"

void runFrameLoop(void (*afterFirstFrame)()) {
    bool first = true;
    for (;;) {
        // A signal (Ctrl-C, kill) ends the run as the close box does; the caller says why.
        if (interruptRequested()) return;
        const InputEvent event = pollInputEvent();
        if (event != InputEvent::None) {
            if (event == InputEvent::Quit || event == InputEvent::Escape) return;
            if (event == InputEvent::Space) debugOverlay = !debugOverlay;
            continue;
        }
        const int t = drawDemoFrame(readSeekKeys());
        glWindow.present();
        if (first && afterFirstFrame != nullptr) afterFirstFrame();
        first = false;
        if (finishDemoFrame(t)) return;
    }
}
