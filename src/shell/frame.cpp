/*
 * Turns the demo clock into one frame time t, and everything in a frame follows from it: which
 * effect runs and how far along it is, the closing fade to white, and the song that plays. A frame
 * has two halves. The first moves the clock, may switch songs and returns t; the second,
 * finishDemoFrame, takes that t, shapes the volume and tells whether the run is over. The halves
 * share RunPlan.currentSong and the tracks.
 */
#include "shell/frame.h"

#include "platform/gl_headers.h"

#include <cstdio>

#include "audio/sound.h"                   // Required for: Sound
#include "effects/dissolve/dissolve.h"     // Required for: renderDissolve
#include "effects/scene_common.h"          // Required for: kSpectrumValues, readSongSpectrum, spectrumLoudness
#include "effects/strands/strand_scene.h"  // Required for: drawStrandScene
#include "math/camera_path_set.h"          // Required for: CameraPathSet::captureTime
#include "math/timing.h"                   // Required for: TimeWindow, inWindow, windowProgress, linearRamp
#include "platform/bitmap_font.h"          // Required for: printText
#include "platform/demo_clock.h"           // Required for: demoClock
#include "platform/overlay.h"              // Required for: drawFadeQuad
#include "run/demo_globals.h"              // Required for: tracks, cameraRig, debugOverlay
#include "run/run_plan.h"                  // Required for: RunPlan

namespace {

constexpr int kEndFadeMs = 2000;

void switchSongs(int t) {
    // The switch goes one way: once currentSong is 1 this returns at once, so play() is not called
    // again on each later frame.
    if (RunPlan.currentSong != 0) return;
    if (t > RunPlan.effectWindow[0].endMs) tracks[0].pause();
    if (t > RunPlan.effectWindow[1].startMs) {
        RunPlan.currentSong = 1;
        tracks[1].play();
    }
}

// The clock moves on: the frame time t.
int tickClock() {
    demoClock.update();
    return int(demoClock.timeMs());
}

// The clock moves on and the camera takes its time from it: the frame time t.
int advanceClock() {
    const int t = tickClock();
    // The camera gets the clock's own value, not the t cut down to an int.
    cameraRig->captureTime(demoClock.timeMs());
    return t;
}

void drawDebugOverlay(int t) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3f(1, 0, 0);
    float spectrum[kSpectrumValues];
    readSongSpectrum(spectrum);
    const float sum = spectrumLoudness(spectrum);

    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    // At z = -5 the 45-degree projection reaches about 2.07 units up and, at 4:3, 2.76 across from
    // the centre, so x = -2.7 lies close to the left edge.
    glTranslatef(0, 0, -5);
    char text[256];
    std::snprintf(text, sizeof text, "aika = %d spectrum = %f", t, double(sum));
    printText(-2.7f, 1.45f, text);
    std::snprintf(text, sizeof text, "e1 alkaa = %d", RunPlan.effectWindow[1].startMs);
    printText(-2.7f, 1.15f, text);
    std::snprintf(text, sizeof text, "demo loppuu = %d", RunPlan.effectWindow[1].endMs);
    printText(-2.7f, 0.85f, text);
    glColor3f(1, 1, 1);
}

}  // namespace

void loadSceneProjection(double aspect) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, aspect, 0.01, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void runScene(SceneRender render, int timeMs, const TimeWindow& window) {
    if (inWindow(timeMs, window)) render(windowProgress(timeMs, window));
}

int drawDemoFrame(const SeekKeys& keys, double aspect) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float step = keys.shift ? 10.0f : 1.0f;
    // The seek comes before the clock is read, so this frame's t is taken after it.
    if (keys.right) demoClock.seek(step * 0.05f);
    if (keys.left) demoClock.seek(step * -0.05f);

    loadSceneProjection(aspect);

    const int t = advanceClock();

    runScene(drawStrandScene, t, RunPlan.effectWindow[0]);
    runScene(renderDissolve, t, RunPlan.effectWindow[1]);

    const int end = RunPlan.effectWindow[1].endMs;
    // With end = 300000 the fade starts just after t = 298000 and is halfway at 299000.
    if (t > end - kEndFadeMs) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawFadeQuad(Vec3(1, 1, 1), linearRamp(float(t), float(end - kEndFadeMs), float(end)));
    }

    switchSongs(t);
    if (debugOverlay) drawDebugOverlay(t);
    return t;
}

int advanceDemoFrame() {
    // A state change added to drawDemoFrame needs its counterpart here, or skipped frames drift
    // from drawn ones.
    const int t = advanceClock();
    runScene(advanceStrandScene, t, RunPlan.effectWindow[0]);
    runScene(advanceDissolve, t, RunPlan.effectWindow[1]);
    switchSongs(t);
    return t;
}

bool finishDemoFrame(int t) {
    // switchSongs has already run for this t, so window and track belong to the same song.
    const TimeWindow& w = RunPlan.effectWindow[RunPlan.currentSong];
    Sound::setVolume(&tracks[RunPlan.currentSong], sineEnvelope(float(t), float(w.startMs), float(w.endMs), 8.0f));
    return t >= RunPlan.effectWindow[1].endMs + RunPlan.endTailMs;
}

int soundOnlyDemoFrame() {
    // Not advanceClock, which goes through cameraRig.
    const int t = tickClock();
    switchSongs(t);
    return t;
}
