#pragma once
// One frame of the running demo, split around the present so that the real-time loop (which swaps
// buffers) and the offline renderer (which reads the pixels) draw it with the very same code.
#include "platform/input.h"  // Required for: SeekKeys

// A scene render function receives its progress 0..1 through its time window.
using SceneRender = void (*)(float progress);

// Calls render(windowProgress) only while t lies inside window (both ends included).
struct TimeWindow;
void runScene(SceneRender render, int timeMs, const TimeWindow& window);

// The width-to-height ratio of the demo's picture on a display: 4:3, whatever the window's shape
// (the window fits it in with bars). Offline frames use their own ratio instead.
constexpr double kDemoAspect = 1.3333333333333333;

// The demo's 45-degree vertical-field perspective at the given aspect, with an identity modelview
// selected: what every scene frame is drawn in.
void loadSceneProjection(double aspect = kDemoAspect);

// Clear, seek, projection at aspect, clock update and camera time capture, both effects, the end
// fade, the song switch and the debug overlay. Returns the frame time t in milliseconds.
int drawDemoFrame(const SeekKeys& keys, double aspect);

// The same frame with nothing sent to GL: the clock, the camera's time, both effects' state and the
// song switch change exactly as drawDemoFrame changes them (without seeking). For frames that nobody
// sees, such as those before an offline render's first. Returns the frame time t in milliseconds;
// finishDemoFrame follows as after a drawn frame.
int advanceDemoFrame();

// After the frame has been presented: the current song's volume envelope. True when the time line
// (both effects and the tail) has ended.
bool finishDemoFrame(int t);

// advanceDemoFrame without the camera and the effects, for the sound alone (the sound of a joined
// render, mixed once, from a run set up without them): the clock moves and the songs switch
// exactly as in drawDemoFrame, so that finishDemoFrame(t), called after it as after a drawn frame,
// shapes the songs as in a render. Returns t.
int soundOnlyDemoFrame();
