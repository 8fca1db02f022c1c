// Time from starting the program (no dialog) to its first demo frame, with two four-minute songs:
// the real binary on the offscreen video driver and the dummy audio driver, music on.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/jpeg_writer.h"
#include "media/mp3_writer.h"
#include "os/posix/spawn.h"
#include "shell/media_paths.h"
#include "support/scratch_dir.h"

namespace {

// Eleven songs (any two may be drawn) of four minutes, and the seven pictures; removed at exit.
const std::string& mediaFolder() {
    static const ScratchDir scratch;
    const std::string& folder = scratch.path();
    static bool written = false;
    if (written) return folder;
    written = true;
    const int rate = 44100;
    const std::size_t frames = std::size_t(rate) * 240;
    std::vector<float> pcm(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const float v = float(0.3 * std::sin(2 * M_PI * 110 * t) * (0.6 + 0.4 * std::sin(2 * M_PI * 2 * t)));
        pcm[2 * i] = pcm[2 * i + 1] = v;
    }
    std::string error;
    const std::string first = folder + "/" + songFileName(0);
    if (!writeMp3(first, pcm.data(), frames, Mp3Options{}, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    for (int i = 1; i < kSongFileCount; ++i) {
        const std::string copy = folder + "/" + songFileName(i);
        if (link(first.c_str(), copy.c_str()) != 0) std::perror("link");
    }
    std::vector<unsigned char> card(size_t(512) * 256 * 3, 0);
    for (size_t i = 0; i < card.size(); i += 7) card[i] = 255;
    for (const char* name : kPictureFiles)
        writeJpeg(folder + "/" + name, card.data(), 512, 256, 3, JpegOptions{}, &error);
    return folder;
}

// Starts the demo, waits for its report of the first frame, then asks it to quit (SIGTERM is a quit
// event for SDL). Returns the seconds from spawn to the report, or a negative value on failure.
double timeToFirstFrame(int seed) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    const std::vector<std::string> argv = {HALCYONE_BINARY, "--no-dialog",        "--windowed", "--verbose",
                                           "--seed",        std::to_string(seed), "--data",     mediaFolder()};
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No X message box may block the run: without a display the VSYNC warning goes to stderr.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = spawnChild(
        argv, {ChildDescriptor::duplicate(2, pipeFds[1]), ChildDescriptor::open(1, "/dev/null", O_WRONLY)}, &pid);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    double seconds = -1;
    std::string output;
    char buffer[4096];
    for (;;) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, 60000) <= 0) break;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, size_t(n));
        if (output.find("first frame") != std::string::npos) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    if (!waitChild(pid, 5000, &status)) {
        kill(pid, SIGKILL);
        waitChild(pid, 5000, &status);
    }
    close(pipeFds[0]);
    if (seconds < 0) std::fprintf(stderr, "no first frame; the demo said:\n%s\n", output.c_str());
    return seconds;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    mediaFolder();
    int seed = 1;
    for (auto _ : state) {
        const double seconds = timeToFirstFrame(seed++);
        if (seconds < 0) {
            state.SkipWithError("the demo did not report its first frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
