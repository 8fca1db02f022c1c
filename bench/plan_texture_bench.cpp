// Loading-time costs of this part of the start-up: drawing the plan with its camera shots (no file
// access), and decoding the demo's pictures at their usual sizes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/texture.h"
#include "math/camera_path_set.h"
#include "math/random.h"
#include "media/jpeg_writer.h"
#include "shell/run_plan_draws.h"

namespace {
void BM_DrawPlanAndShots(benchmark::State& state) {
    std::uint32_t seed = 1;
    for (auto _ : state) {
        // Every pass clears the plan and takes the next seed, so the time averages over many
        // different plans and no pass sees leftovers of the last.
        RunPlan = RunPlanRecord();
        seedRandom(seed);
        seedRandInt(seed++);
        drawSongs();
        layOutEffectWindows(120000, 150000);
        drawPlanChoices();
        // The rig is sized from counts in RunPlan, so it is built after the draws that fill the
        // plan.
        CameraPathSet rig(RunPlan.shotCountOne + RunPlan.shotsTwoCount);
        fillCameraShots(rig);
        drawTitleIndex();
        benchmark::DoNotOptimize(rig.shot(0).eyePath.get());
    }
}
BENCHMARK(BM_DrawPlanAndShots);

void BM_DecodeJpeg(benchmark::State& state) {
    const int side = int(state.range(0));
    char pattern[] = "/tmp/halcyone-bench-XXXXXX.jpg";
    // The 4 is the length of ".jpg"; mkstemps fills in the X's before it and leaves the real name
    // in pattern.
    const int fd = mkstemps(pattern, 4);
    if (fd < 0) {
        state.SkipWithError("cannot create a temporary file");
        return;
    }
    close(fd);
    std::vector<unsigned char> pixels(size_t(side) * side * 3);
    // Varied bytes, since a flat picture would decode with less work: i = 512 gives 3584 ^ 1,
    // stored as 1.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (unsigned char)((i * 7) ^ (i >> 9));
    if (!writeJpeg(pattern, pixels.data(), side, side, 3, JpegOptions(), nullptr)) {
        unlink(pattern);
        state.SkipWithError("cannot write the picture");
        return;
    }
    for (auto _ : state) {
        JpegImage image;
        benchmark::DoNotOptimize(image.decode(pattern));
    }
    unlink(pattern);
    // Counts pixels, so both sizes can be compared by rate.
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_DecodeJpeg)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);
}  // namespace
