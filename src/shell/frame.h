#pragma once
// One frame of the running demo, split around the present so that the real-time loop (which swaps
// buffers) and the offline renderer (which reads the pixels) draw it with the very same code.
#include "platform/input.h"  // Required for: SeekKeys

// A scene render function receives its progress 0..1 through its time window.
using SceneRender = void (*)(float progress);

// Calls render(windowProgress) only while t lies inside window (both ends included).
struct TimeWindow;
void runScene(SceneRender render, int timeMs, const TimeWindow& window);

// The demo's 45-degree, 4:3 perspective (whatever the window's shape), with an identity modelview
// selected: what every scene frame is drawn in.
void loadSceneProjection();

// Clear, seek, projection, clock update and camera time capture, both effects, the end fade, the
// song switch and the debug overlay. Returns the frame time t in milliseconds.
int drawDemoFrame(const SeekKeys& keys);

// After the frame has been presented: the current song's volume envelope. True when the time line
// (both effects and the tail) has ended.
bool finishDemoFrame(int t);
