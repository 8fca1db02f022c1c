#pragma once
// The running demo in its window: handles every waiting event, then draws, presents and paces one
// frame when none is left. Returns when the viewer quits (ESC, closing the window) or the time line
// has ended.
struct EffectFrameStatistics;

enum class FrameLoopEnd {
    TimeLineOver,  // the run has faded to white and its tail is over
    Quit,          // ESC, the close box, or a signal (interruptRequested() tells)
    WindowGone,    // the window another program gave has gone
};

// afterFirstFrame, when not null, is called once the first frame has been presented. statistics,
// when not null, gets the time from each frame shown to the next, under the effect of its time.
// beforeFrame, when not null, is called before each frame is drawn.
FrameLoopEnd runFrameLoop(void (*afterFirstFrame)() = nullptr, EffectFrameStatistics* statistics = nullptr,
                          void (*beforeFrame)() = nullptr);
