/*
 * Times one random draw and one spline evaluation, each from a fixed seed so that repeated runs do
 * the same work.
 */
#include <benchmark/benchmark.h>

#include "math/catmull_rom_spline.h"
#include "math/random.h"

static void BM_Frand(benchmark::State& state) {
    seedRandom(1234);
    for (auto _ : state) benchmark::DoNotOptimize(frand());
}
BENCHMARK(BM_Frand);

static void BM_SplineEvaluate(benchmark::State& state) {
    CatmullRomSpline spline(int(state.range(0)));
    seedRandom(99);
    for (int i = 0; i < spline.capacity(); ++i) spline.addPoint(Vec3(float(frand()), float(frand()), float(frand())));
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.evaluate(t));
        // Moving t spreads the calls over about a thousand positions from 0 to 1 before wrapping,
        // so no single position decides the figure.
        t += 0.001f;
        if (t > 1.0f) t = 0.0f;
    }
}
BENCHMARK(BM_SplineEvaluate)->Arg(8)->Arg(40);
