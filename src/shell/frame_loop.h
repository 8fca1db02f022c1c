#pragma once
// The running demo in its window: handles every waiting event, then draws, presents and paces one
// frame when none is left. Returns when the viewer quits (ESC, closing the window) or the time line
// has ended.
// afterFirstFrame, when not null, is called once the first frame has been presented.
void runFrameLoop(void (*afterFirstFrame)() = nullptr);
