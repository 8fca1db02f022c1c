// Effect one's cost: building the structure, and drawing a frame of it headless, fully grown (nearly
// every box opaque) and half grown (many boxes blended), against a bare immediate-mode reference
// that sends the same quads with no lighting, fog or blending.
//
// The headless surface keeps the size it was created with, so the context is opened once at the
// larger size and the smaller frame is drawn into a viewport (and scissored clear) of that size.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "effects/scene_common.h"
#include "effects/strands/strand_scene.h"
#include "effects/strands/strands.h"
#include "math/camera_path_set.h"
#include "math/random.h"
#include "math/timing.h"
#include "platform/gl_window.h"
#include "run/demo_globals.h"
#include "run/run_plan.h"
#include "shell/frame.h"
#include "support/strands_support.h"

namespace {
constexpr std::uint32_t kSeed = 4711u;
constexpr float kStructureHeight = 175.0f;
constexpr int kShots = 3;
constexpr int kWarmUpFrames = 5;

void buildForSeed(std::uint32_t seed) { buildStrandsForTest(seed, false, kStructureHeight); }

int totalBoxes() {
    int n = 0;
    for (int i = 0; i < strandCount; ++i) n += int(strands[i]->boxes.size());
    return n;
}

void BM_BuildStrands(benchmark::State& state) {
    std::uint32_t seed = kSeed;
    for (auto _ : state) {
        state.PauseTiming();
        releaseStrands();
        // The build itself is what is timed; seeding and the plan fields cost nothing.
        seedRandom(seed);
        seedRandInt(seed);
        RunPlan.layoutVariant = (seed & 1u) != 0;
        RunPlan.structureHeight = kStructureHeight;
        ++seed;
        state.ResumeTiming();
        buildStrands();
    }
    state.counters["boxes"] = totalBoxes();
    releaseStrands();
}
BENCHMARK(BM_BuildStrands)->Unit(benchmark::kMillisecond)->Iterations(40);

// The scene as the demo sees it: a hand-made camera looking at the whole structure from the usual
// distance, the light orbiting, silence (no cuts, logo card absent since no image is loaded).
bool setUpScene(int width, int height, std::string* error) {
    if (!glWindow.create(offscreenWindow(1024, 768))) {
        *error = glWindow.error();
        return false;
    }
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    // An earlier benchmark may have created the surface smaller; a pixel outside it reads nothing.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char corner[4] = {0, 0, 0, 0};
    glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    if (corner[1] != 255) {
        *error = "the headless surface is smaller than the frame; run the strand benchmarks alone";
        return false;
    }
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    if (cameraRig == nullptr) {
        cameraRig = new CameraPathSet(kShots);
        for (int shot = 0; shot < kShots; ++shot) {
            cameraRig->setShot(shot, 4, 0, 10000);
            for (int i = 0; i < 4; ++i) {
                cameraRig->addEyePoint(shot, Vec3(60.0f, kStructureHeight * 0.45f, 140.0f));
                cameraRig->addTargetPoint(shot, Vec3(0.0f, kStructureHeight * 0.45f, 0.0f));
            }
        }
        cameraRig->setNowMs(5000);
    }
    RunPlan.shotCountOne = kShots;
    RunPlan.shotsOne = ShotRange{0, kShots};
    RunPlan.lightOrbits = true;
    RunPlan.lightSpeed = 8.0f;
    RunPlan.lightFollowsSpectrum = true;
    strandScene = StrandSceneState();
    // Always this benchmark's own structure, whole: another benchmark may have left one behind,
    // thinned by effect two.
    static bool built = false;
    if (!built) buildForSeed(kSeed);
    built = true;
    return true;
}

void beginFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    loadSceneProjection();
}

// The same faces the scene would send at growth phase g, as plain coloured quads.
void drawReference(float g) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    cameraRig->apply(0);
    for (int i = 0; i < strandCount; ++i)
        for (const Box* box : strands[i]->boxes) {
            if (!(linearRamp(g, box->fadeStart, box->fadeEnd) > 0.00001f)) continue;
            for (const auto& face : box->faces) {
                glColor3f(face->colour.x, face->colour.y, face->colour.z);
                glBegin(GL_QUADS);
                for (const Vec3* c : face->corners) glVertex3fv(&c->x);
                glEnd();
            }
        }
}

struct BoxCounts {
    int opaque = 0;
    int blended = 0;
};

BoxCounts countAt(float g) {
    BoxCounts n;
    for (int i = 0; i < strandCount; ++i)
        for (const Box* box : strands[i]->boxes) {
            const float a = linearRamp(g, box->fadeStart, box->fadeEnd);
            if (a >= 0.9999f) {
                ++n.opaque;
            } else if (a > 0.00001f) {
                ++n.blended;
            }
        }
    return n;
}

// Times whole frames (finished with glFinish, so the rasteriser's work is in) and reports the
// median frame besides Google Benchmark's mean.
template <typename Draw>
void timeFrames(benchmark::State& state, Draw draw) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        beginFrame();
        draw();
        glFinish();
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        beginFrame();
        draw();
        glFinish();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        ms.push_back(elapsed.count() * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
}

// range(0): width; range(1): growth phase in thousandths (999 = fully grown, 500 = half grown).
void BM_StrandSceneFrame(benchmark::State& state) {
    const int width = int(state.range(0)), height = width * 3 / 4;
    const float g = float(state.range(1)) / 1000.0f;
    std::string error;
    if (!setUpScene(width, height, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const float t = g / float(kShots);  // first growth cycle
    timeFrames(state, [t] { drawStrandScene(t); });
    const BoxCounts n = countAt(g);
    state.counters["opaque"] = n.opaque;
    state.counters["blended"] = n.blended;
}

// The worst case for blending: the whole structure drawn half transparent (every fade window
// stretched so that alpha is about one half), through the same scene frame.
void BM_StrandSceneAllBlended(benchmark::State& state) {
    const int width = int(state.range(0)), height = width * 3 / 4;
    std::string error;
    if (!setUpScene(width, height, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::pair<float, float>> saved;
    for (int i = 0; i < strandCount; ++i)
        for (Box* box : strands[i]->boxes) {
            saved.emplace_back(box->fadeStart, box->fadeEnd);
            box->fadeStart = 0.0f;
            box->fadeEnd = 2.0f;
        }
    const float g = 0.999f;
    timeFrames(state, [g] { drawStrandScene(g / float(kShots)); });
    const BoxCounts n = countAt(g);
    state.counters["opaque"] = n.opaque;
    state.counters["blended"] = n.blended;
    size_t k = 0;
    for (int i = 0; i < strandCount; ++i)
        for (Box* box : strands[i]->boxes) {
            box->fadeStart = saved[k].first;
            box->fadeEnd = saved[k].second;
            ++k;
        }
}

void BM_ReferenceQuads(benchmark::State& state) {
    const int width = int(state.range(0)), height = width * 3 / 4;
    const float g = float(state.range(1)) / 1000.0f;
    std::string error;
    if (!setUpScene(width, height, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    timeFrames(state, [g] { drawReference(g); });
    const BoxCounts n = countAt(g);
    state.counters["boxes"] = n.opaque + n.blended;
}

void frameArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "g_milli"});
    for (int width : {1024, 320})
        for (int g : {999, 500}) b->Args({width, g});
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
}
}  // namespace

BENCHMARK(BM_StrandSceneFrame)->Apply(frameArgs);
BENCHMARK(BM_StrandSceneAllBlended)
    ->ArgName("width")
    ->Arg(1024)
    ->Arg(320)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);
BENCHMARK(BM_ReferenceQuads)->Apply(frameArgs);
