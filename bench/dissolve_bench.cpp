// Effect two late in its window: thousands of traces, about a thousand boxes drifting, the thinned
// structure, drawn on the headless context. Run:
//   build/release/bench/halcyone_bench --benchmark_filter=Dissolve
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "effects/dissolve/dissolve.h"
#include "effects/strands/strands.h"
#include "math/camera_path_set.h"
#include "math/random.h"
#include "platform/gl_window.h"
#include "run/demo_globals.h"
#include "run/run_plan.h"

namespace {

constexpr float kLate = 0.6f;

// The real structure from a fixed seed, dissolved by a steady 60 frames per second over a
// two-minute song up to kLate; the frame's own update then has nothing left to take.
bool prepareLateDissolve() {
    static bool prepared = false;
    if (prepared) return true;
    seedRandom(4242);
    seedRandInt(4242);
    RunPlan.layoutVariant = false;
    RunPlan.structureHeight = 180.0f;
    RunPlan.lightOrbits = true;
    RunPlan.lightSpeed = 6.0f;
    RunPlan.shotsTwoFirst = 0;
    RunPlan.shotsTwoCount = 1;
    buildStrands();
    buildDissolve();
    DissolveSettings.detachedVisible = true;
    DissolveSettings.hideStructure = false;

    static CameraPathSet rig(1);
    rig.setShot(0, 4, 0, 1000000);
    for (int i = 0; i < 4; ++i) {
        rig.addEyePoint(0, Vec3(0.0f, 90.0f, 150.0f));
        rig.addTargetPoint(0, Vec3(0.0f, 90.0f, 0.0f));
    }
    cameraRig = &rig;

    const float silence[kSpectrumValues] = {};
    const float perFrame = 1.0f / (120.0f * 60.0f);
    for (float p = 0.0f; p < kLate; p += perFrame) {
        const DissolveFrame f = updateDissolve(DissolveSettings, DissolveState, strands, strandCount, 0, 1, p, silence);
        walkDetachedBoxes(DissolveState.detachedBoxes, f.step, [](Box*, float) {});
    }
    for (int i = 0; i < 10; ++i)
        updateDissolve(DissolveSettings, DissolveState, strands, strandCount, 0, 1, kLate, silence);
    prepared = true;
    return true;
}

void BM_DissolveFrameLate(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    if (!glWindow.create(offscreenWindow(width, height))) {
        state.SkipWithError(glWindow.error().c_str());
        return;
    }
    prepareLateDissolve();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(width) / height, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);

    int standing = 0;
    for (int s = 0; s < strandCount; ++s) standing += int(strands[s]->boxes.size());
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderDissolve(kLate);  // no step: the same picture every time
        glFinish();
    }
    state.counters["traces"] = DissolveState.traceCount;
    state.counters["drifting"] = double(DissolveState.detachedBoxes.size());
    state.counters["standing"] = standing;
}
BENCHMARK(BM_DissolveFrameLate)->Args({1024, 768})->Args({320, 240})->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
