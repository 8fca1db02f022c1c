// The offline renderer's figures, each as a ratio within one run (both sides run back to back, so
// the machine's load weighs on them alike):
// - BM_OfflineOverlap: frames per second of --frames / --render against drawing alone (each frame
//   finished, nothing read or written), the process tree's CPU use (CPU time over wall time x
//   cores, ffmpeg included) and the CPU the output costs per frame beyond the drawing;
// - BM_OfflineMemory: peak resident memory of a short and a long --frames render (flat: no growth
//   with the number of frames), of the whole demo, and the program's own share beside a bare GL
//   program;
// - BM_EffectCulling: each effect's whole window drawn at 640x480 without and with the speed work:
//   the skipping of boxes outside the view, the boxes' vertex arrays and the heap kept for reuse.
//
// - BM_FastForward: the run-up to --from (frames that change the demo's state and draw nothing) in
//   ms per frame, beside a drawn frame's, at 1280x720 and 30 fps, late in effect two.
//
// Each render runs in a fresh process (this program started again with HALCYONE_OFFLINE_BENCH_JOB
// set, running only its child case), since a run's set-up and its GL context exist once per
// process. The songs come from HALCYONE_DATA or ./data (scripts/run generates it); without them the
// songs' fallback lengths apply and the spectrum is silent. Run:
//   build/release/bench/halcyone_bench --benchmark_filter='Offline|Culling'
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "effects/scene_common.h"
#include "gfx/box.h"
#include "offline/offline_render.h"
#include "os/heap_policy.h"
#include "os/posix/spawn.h"
#include "platform/framebuffer.h"
#include "platform/gl_window.h"
#include "support/running_program.h"

namespace {

constexpr const char* kJobVariable = "HALCYONE_OFFLINE_BENCH_JOB";
constexpr const char* kResultVariable = "HALCYONE_OFFLINE_BENCH_RESULT";
constexpr int kSeed = 1;

std::string dataDir() {
    const char* given = std::getenv("HALCYONE_DATA");
    if (given != nullptr && *given != '\0') return given;
    return "data";
}

// What a child renders. kind -1: a bare GL program (the offscreen context, one frame cleared and
// read back), for the driver's own memory.
struct ChildJob {
    int kind = 0;
    int width = 1024;
    int height = 768;
    int samples = 0;
    int culling = 1;
    int fps = 60;
    int fromMs = -1;
    int toMs = -1;
    std::string path = "-";

    std::string text() const {
        return std::to_string(kind) + " " + std::to_string(width) + " " + std::to_string(height) + " " +
               std::to_string(samples) + " " + std::to_string(culling) + " " + std::to_string(fps) + " " +
               std::to_string(fromMs) + " " + std::to_string(toMs) + " " + path;
    }
    bool parse(const char* text) {
        char p[4096] = {};
        if (std::sscanf(text, "%d %d %d %d %d %d %d %d %4095s", &kind, &width, &height, &samples, &culling, &fps,
                        &fromMs, &toMs, p) != 9)
            return false;
        path = p;
        return true;
    }
};

struct ChildResult {
    bool ok = false;
    OfflineResult render;
    double peakMb = 0;           // peak resident memory of the child (ffmpeg's, when larger)
    long long skippedBoxes = 0;  // boxes skipped outside the view
};

void runChildJob(benchmark::State& state) {
    for (auto _ : state) {
    }
    const char* spec = std::getenv(kJobVariable);
    const char* resultPath = std::getenv(kResultVariable);
    ChildJob c;
    if (spec == nullptr || resultPath == nullptr || !c.parse(spec)) std::_Exit(3);
    OfflineResult r;
    if (c.kind < 0) {
        if (!glWindow.create(offscreenWindow(c.width, c.height))) std::_Exit(5);
        glClear(GL_COLOR_BUFFER_BIT);
        readFramebufferTopDown(c.width, c.height);
    } else {
        boxCullingEnabled = c.culling != 0;
        boxBatchingEnabled = c.culling != 0;
        // As the program sets it; the plain side is the drawing as it was before the speed work.
        if (c.culling != 0) keepFreedHeapForReuse();
        OfflineJob job;
        job.output = OfflineOutputKind(c.kind);
        job.path = c.path;
        job.width = c.width;
        job.height = c.height;
        job.samples = c.samples;
        job.fps = c.fps;
        job.fromMs = c.fromMs;
        job.toMs = c.toMs;
        job.seed = kSeed;
        job.dataDir = dataDir();
        job.showProgress = false;
        r = renderOffline(job);
    }
    std::FILE* out = std::fopen(resultPath, "w");
    if (out == nullptr) std::_Exit(4);
    std::fprintf(out, "%lld %.6f %.6f %.6f %lld %.6f %lld\n", (long long)r.frames, r.outputSeconds, r.closedSeconds,
                 r.cpuSeconds, (long long)r.prerollFrames, r.prerollSeconds, (long long)boxesSkippedOutsideView());
    std::fclose(out);
    std::_Exit(r.status);
}

ChildResult runJob(const ChildJob& job, std::string* error) {
    ChildResult result;
    char resultName[] = "/tmp/halcyone-bench-XXXXXX";
    const int resultFd = mkstemp(resultName);
    if (resultFd < 0) {
        *error = "cannot make a result file";
        return result;
    }
    close(resultFd);
    // The child's own output (benchmark table, messages) is of no interest: its figures come back in
    // the result file.
    pid_t pid = -1;
    const int spawned = spawnChild(
        {"/proc/self/exe", "--benchmark_filter=OfflineRenderChild"},
        {ChildDescriptor::open(1, "/dev/null", O_WRONLY), ChildDescriptor::open(2, "/dev/null", O_WRONLY)}, &pid,
        {std::string(kJobVariable) + "=" + job.text(), std::string(kResultVariable) + "=" + resultName});
    if (spawned != 0) {
        *error = "cannot start the render";
        unlink(resultName);
        return result;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.peakMb = double(usage.ru_maxrss) / 1024.0;
    char text[256] = {};
    std::FILE* in = std::fopen(resultName, "r");
    const size_t n = in != nullptr ? std::fread(text, 1, sizeof text - 1, in) : 0;
    if (in != nullptr) std::fclose(in);
    unlink(resultName);
    long long frames = 0, preroll = 0, skipped = 0;
    OfflineResult& r = result.render;
    if (n == 0 ||
        std::sscanf(text, "%lld %lf %lf %lf %lld %lf %lld", &frames, &r.outputSeconds, &r.closedSeconds, &r.cpuSeconds,
                    &preroll, &r.prerollSeconds, &skipped) != 7 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "the render failed";
        return result;
    }
    r.frames = frames;
    r.prerollFrames = preroll;
    result.skippedBoxes = skipped;
    result.ok = true;
    return result;
}

// A scratch folder for one render's output, removed afterwards.
struct ScratchOutput {
    std::string dir;
    ScratchOutput() {
        char name[] = "/tmp/halcyone-bench-out-XXXXXX";
        if (mkdtemp(name) != nullptr) dir = name;
    }
    ~ScratchOutput() {
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
    std::string pathFor(OfflineOutputKind kind) const {
        if (kind == OfflineOutputKind::Video) return dir + "/bench.mp4";
        if (kind == OfflineOutputKind::Frames) return dir + "/frames";
        return "-";
    }
};

int cores() { return int(sysconf(_SC_NPROCESSORS_ONLN)); }

std::string songsLabel() {
    struct stat st;
    return stat(dataDir().c_str(), &st) == 0 ? "songs from " + dataDir() : "no songs: fallback lengths";
}

// range: output kind, width, height, samples. 4.0 s to 9.0 s of the time line at 60 fps (300 frames,
// after a clipped run-up of 240), drawing alone first, then with the output.
void BM_OfflineOverlap(benchmark::State& state) {
    const auto kind = OfflineOutputKind(state.range(0));
    ChildJob job;
    job.width = int(state.range(1));
    job.height = int(state.range(2));
    job.samples = int(state.range(3));
    job.fromMs = 4000;
    job.toMs = 9000;
    ChildResult drawing, output;
    for (auto _ : state) {
        ScratchOutput scratch;
        std::string error;
        job.kind = int(OfflineOutputKind::None);
        job.path = "-";
        drawing = runJob(job, &error);
        job.kind = int(kind);
        job.path = scratch.pathFor(kind);
        if (drawing.ok) output = runJob(job, &error);
        if (!drawing.ok || !output.ok) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(output.render.closedSeconds);
    }
    const OfflineResult& d = drawing.render;
    const OfflineResult& o = output.render;
    const double fps = double(o.frames) / o.closedSeconds;
    const double drawingFps = double(d.frames) / d.closedSeconds;
    state.counters["fps"] = fps;
    state.counters["drawing_fps"] = drawingFps;
    state.counters["of_drawing"] = fps / drawingFps;
    state.counters["cpu_use"] = o.cpuSeconds / (o.closedSeconds * cores());
    state.counters["drawing_cpu_use"] = d.cpuSeconds / (d.closedSeconds * cores());
    state.counters["output_cpu_ms"] = (o.cpuSeconds / double(o.frames) - d.cpuSeconds / double(d.frames)) * 1000.0;
    state.counters["runup_fps"] = o.prerollSeconds > 0 ? double(o.prerollFrames) / o.prerollSeconds : 0;
    state.SetLabel(songsLabel() + ", " + std::to_string(cores()) + " cores");
}

void overlapArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"kind", "w", "h", "fsaa"});
    for (int samples : {0, 4})
        for (auto kind : {OfflineOutputKind::Frames, OfflineOutputKind::Video}) {
            b->Args({int(kind), 1024, 768, samples});
            b->Args({int(kind), 320, 240, samples});
        }
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Peak memory: a bare GL program, then --frames at 1024x768 without multisampling over 2 s and over
// 8 s of the time line, and over the whole demo at 10 fps (both effects, the strands fully grown).
void BM_OfflineMemory(benchmark::State& state) {
    ChildResult bare, shortRun, longRun, wholeRun;
    for (auto _ : state) {
        ScratchOutput a, b, c;
        std::string error;
        ChildJob job;
        job.kind = -1;
        bare = runJob(job, &error);
        job.kind = int(OfflineOutputKind::Frames);
        job.fromMs = 0;
        job.toMs = 2000;
        job.path = a.pathFor(OfflineOutputKind::Frames);
        if (bare.ok) shortRun = runJob(job, &error);
        job.toMs = 8000;
        job.path = b.pathFor(OfflineOutputKind::Frames);
        if (shortRun.ok) longRun = runJob(job, &error);
        job.fps = 10;
        job.toMs = -1;
        job.path = c.pathFor(OfflineOutputKind::Frames);
        if (longRun.ok) wholeRun = runJob(job, &error);
        if (!wholeRun.ok) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(longRun.render.closedSeconds);
    }
    state.counters["bare_MB"] = bare.peakMb;
    state.counters["short_MB"] = shortRun.peakMb;
    state.counters["long_MB"] = longRun.peakMb;
    state.counters["whole_MB"] = wholeRun.peakMb;
    state.counters["long_over_short"] = longRun.peakMb / shortRun.peakMb;
    state.counters["own_MB"] = std::max(longRun.peakMb, wholeRun.peakMb) - bare.peakMb;
    state.counters["frames_long"] = double(longRun.render.frames);
    state.counters["frames_whole"] = double(wholeRun.render.frames);
    state.SetLabel(songsLabel());
}

// The effect windows of the benchmark's seed, from the program's own --print-plan.
bool effectWindows(int windows[2][2], std::string* error) {
    const ProgramResult plan =
        runProgram({HALCYONE_BINARY, "--print-plan", "--seed", std::to_string(kSeed), "--data", dataDir()}, 60000);
    const std::string& text = plan.out;
    size_t at = text.find("\"effectWindow\"");
    for (int w = 0; w < 2; ++w)
        for (int e = 0; e < 2; ++e) {
            at = text.find(e == 0 ? "\"startMs\"" : "\"endMs\"", at);
            if (at == std::string::npos ||
                std::sscanf(text.c_str() + text.find(':', at) + 1, "%d", &windows[w][e]) != 1) {
                *error = "cannot read the effect windows from --print-plan";
                return false;
            }
            ++at;
        }
    return true;
}

// range(0): the effect (0 or 1). Its whole window at 640x480 and 30 fps, drawn alone without and then
// with the speed work.
void BM_EffectCulling(benchmark::State& state) {
    const int effect = int(state.range(0));
    int windows[2][2];
    std::string error;
    if (!effectWindows(windows, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ChildJob job;
    job.width = 640;
    job.height = 480;
    job.fps = 30;
    job.fromMs = windows[effect][0];
    job.toMs = windows[effect][1];
    // Alternating which goes first, so that a change in the machine's load weighs on both alike.
    double seconds[2] = {0, 0};
    double frames[2] = {0, 0};
    double skipped = 0, drawn = 0;  // the clipped run-up before the window skips boxes too
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const int culling = (round + k) % 2;
            job.culling = culling;
            const ChildResult r = runJob(job, &error);
            if (!r.ok) {
                state.SkipWithError(error.c_str());
                return;
            }
            seconds[culling] += r.render.closedSeconds;
            frames[culling] += double(r.render.frames);
            if (culling != 0) {
                skipped += double(r.skippedBoxes);
                drawn += double(r.render.frames + r.render.prerollFrames);
            }
            state.SetIterationTime(r.render.closedSeconds);
        }
        ++round;
    }
    state.counters["plain_fps"] = frames[0] / seconds[0];
    state.counters["culled_fps"] = frames[1] / seconds[1];
    state.counters["speedup"] = (frames[1] / seconds[1]) / (frames[0] / seconds[0]);
    state.counters["skipped_per_frame"] = skipped / drawn;
    state.SetLabel(songsLabel());
}

// range(0): samples. A second of frames drawn alone (each finished) after a run-up to 2 s before the
// end of effect two, which passes through both effects: ms per run-up frame (its last two frames,
// drawn for the GL state they leave, included) and per drawn frame.
void BM_FastForward(benchmark::State& state) {
    int windows[2][2];
    std::string error;
    if (!effectWindows(windows, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ChildJob job;
    job.kind = int(OfflineOutputKind::None);
    job.width = 1280;
    job.height = 720;
    job.samples = int(state.range(0));
    job.fps = 30;
    job.fromMs = windows[1][1] - 2000;
    job.toMs = job.fromMs + 1000;
    ChildResult r;
    for (auto _ : state) {
        r = runJob(job, &error);
        if (!r.ok) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(r.render.prerollSeconds);
    }
    const double runUpMs = r.render.prerollSeconds * 1000.0 / double(r.render.prerollFrames);
    const double drawnMs = r.render.closedSeconds * 1000.0 / double(r.render.frames);
    state.counters["runup_frames"] = double(r.render.prerollFrames);
    state.counters["runup_ms_per_frame"] = runUpMs;
    state.counters["drawn_ms_per_frame"] = drawnMs;
    state.counters["drawn_over_runup"] = drawnMs / runUpMs;
    state.SetLabel(songsLabel());
}

// Only the child case in a child started by one of the cases above.
const bool registered = [] {
    if (std::getenv(kJobVariable) != nullptr) {
        benchmark::RegisterBenchmark("OfflineRenderChild", runChildJob)->Iterations(1);
        return true;
    }
    benchmark::RegisterBenchmark("BM_OfflineOverlap", BM_OfflineOverlap)->Apply(overlapArgs);
    benchmark::RegisterBenchmark("BM_OfflineMemory", BM_OfflineMemory)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EffectCulling", BM_EffectCulling)
        ->ArgName("effect")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FastForward", BM_FastForward)
        ->ArgName("fsaa")
        ->Arg(0)
        ->Arg(4)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
