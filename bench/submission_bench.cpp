// How the boxes' submission to the GL driver pays with the machine's cores: the real program renders
// the same stretch with --frames at 1280x720 and 30 fps without multisampling and with 4 samples,
// back to back, on every core and on two (taskset -c 0,1), with seed 42. Wall, user and system time
// of each render (its whole process: start-up and the run-up to --from take a fraction of a second)
// and the ratio of the two. Without multisampling the boxes may go to the driver in pieces; with it
// they never do, so that side shows what the driver does with a whole frame at once.
//
// The songs come from HALCYONE_DATA or ./data (build/release/tools/make-media DIR writes a set). Run:
//   build/release/bench/halcyone_bench --benchmark_filter=Submission
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "os/posix/spawn.h"

namespace {

constexpr int kStretchMs = 10000;  // 300 frames: long enough that the machine's load evens out

std::string mediaDir() {
    const char* given = std::getenv("HALCYONE_DATA");
    return given != nullptr && *given != '\0' ? given : "data";
}

struct RenderTimes {
    bool ok = false;
    double wall = 0, user = 0, system = 0;
};

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// One render of [fromMs, fromMs + kStretchMs) into a scratch folder, removed afterwards. cpus: "" for all.
RenderTimes render(const std::string& cpus, int samples, int fromMs) {
    RenderTimes times;
    char name[] = "/tmp/halcyone-submission-XXXXXX";
    if (mkdtemp(name) == nullptr) return times;
    const std::string dir = name;
    std::vector<std::string> argv;
    if (!cpus.empty()) argv = {"taskset", "-c", cpus};
    for (const std::string& a :
         {std::string(HALCYONE_BINARY), std::string("--frames"), dir + "/frames", std::string("--size"),
          std::string("1280x720"), std::string("--fps"), std::string("30"), std::string("--seed"), std::string("42"),
          std::string("--fsaa"), std::to_string(samples), std::string("--from"), std::to_string(fromMs),
          std::string("--to"), std::to_string(fromMs + kStretchMs), std::string("--data"), mediaDir()})
        argv.push_back(a);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (spawnChild(argv,
                   {ChildDescriptor::open(1, "/dev/null", O_WRONLY), ChildDescriptor::open(2, "/dev/null", O_WRONLY)},
                   &pid, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            times.ok = true;
            times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            times.user = seconds(usage.ru_utime);
            times.system = seconds(usage.ru_stime);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return times;
}

// range(0): 0 for every core, 2 for two; range(1): where the stretch starts (ms).
void BM_SubmissionByCores(benchmark::State& state) {
    const std::string cpus = state.range(0) == 2 ? "0,1" : "";
    const int fromMs = int(state.range(1));
    RenderTimes plain, multisampled;
    for (auto _ : state) {
        plain = render(cpus, 0, fromMs);
        multisampled = render(cpus, 4, fromMs);
        if (!plain.ok || !multisampled.ok) {
            state.SkipWithError("a render failed (media missing? see HALCYONE_DATA)");
            return;
        }
        state.SetIterationTime(plain.wall);
    }
    state.counters["fsaa0_wall_s"] = plain.wall;
    state.counters["fsaa0_user_s"] = plain.user;
    state.counters["fsaa0_sys_s"] = plain.system;
    state.counters["fsaa4_wall_s"] = multisampled.wall;
    state.counters["fsaa4_user_s"] = multisampled.user;
    state.counters["fsaa4_sys_s"] = multisampled.system;
    state.counters["fsaa0_over_fsaa4"] = plain.wall / multisampled.wall;
    state.SetLabel(std::string(cpus.empty() ? std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) : "2") +
                   " cores, media from " + mediaDir());
}

BENCHMARK(BM_SubmissionByCores)
    ->ArgNames({"cores", "from"})
    ->Args({0, 60000})
    ->Args({0, 100000})
    ->Args({2, 60000})
    ->Args({2, 100000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
