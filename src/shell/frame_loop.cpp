#include "shell/frame_loop.h"

#include "platform/gl_window.h"  // Required for: glWindow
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
            continue;
        }
        const int t = drawDemoFrame(readSeekKeys());
        glWindow.present();
        if (first && afterFirstFrame != nullptr) afterFirstFrame();
        first = false;
        if (finishDemoFrame(t)) return;
    }
}
