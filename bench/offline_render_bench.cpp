// Frames per second of the offline renderer: drawing alone (each frame finished, nothing read or written),
// PNG frames with their WAV, and a video through ffmpeg, at 1024x768 and 320x240, plus the clipped
// run-up that --from draws before its first frame.
//
// Each case runs in a fresh process (this program started again with HALCYONE_OFFLINE_BENCH_JOB
// set, running only its child case), since a run's set-up and its GL context exist once per process. The songs come
// from HALCYONE_DATA or ./data (scripts/run generates it); without them the songs' fallback lengths apply and the
// spectrum is silent. The part rendered is 5.0 s to 7.0 s of the time line at 60 fps (120 frames, after a clipped
// run-up of 300).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "io/child_process.h"
#include "offline/offline_render.h"

namespace {

constexpr const char* kJobVariable = "HALCYONE_OFFLINE_BENCH_JOB";
constexpr int kFromMs = 5000;
constexpr int kToMs = 7000;

std::string dataDir() {
    const char* given = std::getenv("HALCYONE_DATA");
    if (given != nullptr && *given != '\0') return given;
    return "data";
}

constexpr const char* kResultVariable = "HALCYONE_OFFLINE_BENCH_RESULT";

// In the child: the job "kind width height path" rendered, then "frames seconds prerollFrames
// prerollSeconds" written to the result file.
void runChildJob(benchmark::State& state) {
    for (auto _ : state) {
    }
    const char* spec = std::getenv(kJobVariable);
    const char* resultPath = std::getenv(kResultVariable);
    OfflineJob job;
    int kind = 0;
    char path[4096] = {};
    if (spec == nullptr || resultPath == nullptr ||
        std::sscanf(spec, "%d %d %d %4095s", &kind, &job.width, &job.height, path) < 3)
        std::_Exit(3);
    job.output = OfflineOutputKind(kind);
    job.path = path;
    job.fps = 60;
    job.fromMs = kFromMs;
    job.toMs = kToMs;
    job.seed = 1;
    job.dataDir = dataDir();
    job.showProgress = false;
    const OfflineResult r = renderOffline(job);
    std::FILE* out = std::fopen(resultPath, "w");
    if (out == nullptr) std::_Exit(4);
    std::fprintf(out, "%lld %.6f %lld %.6f\n", (long long)r.frames, r.outputSeconds, (long long)r.prerollFrames,
                 r.prerollSeconds);
    std::fclose(out);
    std::_Exit(r.status);
}

OfflineResult runJob(OfflineOutputKind kind, int width, int height, const std::string& path, std::string* error) {
    OfflineResult result;
    result.status = -1;
    const std::string spec =
        std::to_string(int(kind)) + " " + std::to_string(width) + " " + std::to_string(height) + " " + path;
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
    const int spawned =
        spawnChild({"/proc/self/exe", "--benchmark_filter=OfflineRenderChild"},
                   {ChildDescriptor::open(1, "/dev/null", O_WRONLY), ChildDescriptor::open(2, "/dev/null", O_WRONLY)},
                   &pid, {std::string(kJobVariable) + "=" + spec, std::string(kResultVariable) + "=" + resultName});
    if (spawned != 0) {
        *error = "cannot start the render";
        unlink(resultName);
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    char text[256] = {};
    std::FILE* in = std::fopen(resultName, "r");
    const size_t n = in != nullptr ? std::fread(text, 1, sizeof text - 1, in) : 0;
    if (in != nullptr) std::fclose(in);
    unlink(resultName);
    long long frames = 0, preroll = 0;
    if (n == 0 ||
        std::sscanf(text, "%lld %lf %lld %lf", &frames, &result.outputSeconds, &preroll, &result.prerollSeconds) != 4 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "the render failed";
        return result;
    }
    result.frames = frames;
    result.prerollFrames = preroll;
    result.status = 0;
    return result;
}

void BM_OfflineRender(benchmark::State& state, OfflineOutputKind kind, int width, int height) {
    char dir[] = "/tmp/halcyone-bench-out-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const std::string path = kind == OfflineOutputKind::Video    ? std::string(dir) + "/bench.mp4"
                             : kind == OfflineOutputKind::Frames ? std::string(dir) + "/frames"
                                                                 : std::string("-");
    OfflineResult last;
    for (auto _ : state) {
        std::string error;
        last = runJob(kind, width, height, path, &error);
        if (last.status != 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(last.outputSeconds);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (last.status != 0) return;
    state.counters["fps"] = double(last.frames) / last.outputSeconds;
    state.counters["frames"] = double(last.frames);
    state.counters["runup_fps"] = last.prerollSeconds > 0 ? double(last.prerollFrames) / last.prerollSeconds : 0;
    struct stat st;
    state.SetLabel(stat(dataDir().c_str(), &st) == 0 ? "songs from " + dataDir() : "no songs: fallback lengths");
}

// The six cases in the benchmark run; only the child case in a child started by one of them.
const bool registered = [] {
    if (std::getenv(kJobVariable) != nullptr) {
        benchmark::RegisterBenchmark("OfflineRenderChild", runChildJob)->Iterations(1);
        return true;
    }
    const struct {
        const char* name;
        OfflineOutputKind kind;
        int width, height;
    } cases[] = {
        {"BM_OfflineRender/none_1024x768", OfflineOutputKind::None, 1024, 768},
        {"BM_OfflineRender/frames_1024x768", OfflineOutputKind::Frames, 1024, 768},
        {"BM_OfflineRender/render_1024x768", OfflineOutputKind::Video, 1024, 768},
        {"BM_OfflineRender/none_320x240", OfflineOutputKind::None, 320, 240},
        {"BM_OfflineRender/frames_320x240", OfflineOutputKind::Frames, 320, 240},
        {"BM_OfflineRender/render_320x240", OfflineOutputKind::Video, 320, 240},
    };
    for (const auto& c : cases)
        benchmark::RegisterBenchmark(c.name, BM_OfflineRender, c.kind, c.width, c.height)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
