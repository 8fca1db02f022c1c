// The sound layer's costs: loading (open + scan) against decoding a whole song, one spectrum, one
// mixer buffer, memory while two songs play, and the per-frame loudness of a music-like song.
//   build/release/bench/halcyone_bench --benchmark_filter='Song|Spectrum|Mix|Memory|Loudness'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "audio/mp3_stream.h"
#include "audio/sound.h"
#include "io/staged_path.h"
#include "media/mp3_writer.h"
#include "shell/media_paths.h"

namespace {

constexpr int kRate = 44100;

// Drums, bass and chords at 124 bpm: enough like music for decoding costs and the loudness figure.
std::vector<float> musicLike(double seconds, unsigned seed) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> pcm(frames * 2, 0.0f);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const double beat = 60.0 / 124.0;
    const double roots[] = {110.0, 87.31, 130.81, 98.0};  // A F C G
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double inBeat = std::fmod(t, beat);
        const double inEighth = std::fmod(t, beat / 2);
        const int bar = static_cast<int>(t / (4 * beat)) % 4;
        const double root = roots[bar];
        const double kick =
            std::sin(2 * M_PI * (50.0 * inBeat + 60.0 * (1 - std::exp(-inBeat * 30)) / 30)) * std::exp(-inBeat * 9);
        const double hat = noise(random) * std::exp(-inEighth * 60) * 0.25;
        const double bassPhase = std::fmod(t * root, 1.0);
        const double bass = (2 * bassPhase - 1) * 0.3 * (0.6 + 0.4 * std::exp(-inBeat * 4));
        double chord = 0;
        for (double ratio : {2.0, 2.52, 3.0})
            chord += std::sin(2 * M_PI * root * ratio * t) + 0.5 * std::sin(2 * M_PI * root * ratio * 1.003 * t);
        chord *= 0.07;
        const double left = 0.55 * kick + hat + bass + chord;
        const double right = 0.55 * kick + 0.8 * hat + bass + chord * 0.9;
        pcm[2 * i] = static_cast<float>(std::tanh(left));
        pcm[2 * i + 1] = static_cast<float>(std::tanh(right));
    }
    return pcm;
}

// Written once per machine: a four-minute encode takes seconds.
std::string benchSong(const char* name, double seconds, unsigned seed) {
    const std::string path = std::string("/tmp/halcyone_bench_v1_") + name + ".mp3";
    if (std::ifstream(path).good()) return path;
    const std::vector<float> pcm = musicLike(seconds, seed);
    std::string error;
    StagedPath staged(path, path + ".part");
    if (!writeMp3(staged.temporary(), pcm.data(), pcm.size() / 2, Mp3Options{}, &error) || !staged.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.c_str());
    }
    return path;
}

const std::string& fourMinutes() {
    static const std::string path = benchSong("4min_a", 240.0, 1);
    return path;
}
const std::string& fourMinutesB() {
    static const std::string path = benchSong("4min_b", 240.0, 2);
    return path;
}

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size() + 1));
    return -1;
}

}  // namespace

static void BM_LoadSong(benchmark::State& state) {
    const std::string& path = fourMinutes();
    for (auto _ : state) {
        std::string reason, warning;
        auto stream = Mp3Stream::open(path, &reason, &warning);
        if (!stream) state.SkipWithError(reason.c_str());
        benchmark::DoNotOptimize(stream);
    }
}
BENCHMARK(BM_LoadSong)->Unit(benchmark::kMillisecond);

static void BM_DecodeWholeSong(benchmark::State& state) {
    const std::string& path = fourMinutes();
    std::vector<float> chunk(4096 * 2);
    for (auto _ : state) {
        std::string reason, warning;
        auto stream = Mp3Stream::open(path, &reason, &warning);
        if (!stream) state.SkipWithError(reason.c_str());
        while (stream && stream->read(chunk.data(), 4096) == 4096) {
        }
        benchmark::DoNotOptimize(chunk.data());
    }
}
BENCHMARK(BM_DecodeWholeSong)->Unit(benchmark::kMillisecond);

static void BM_Spectrum(benchmark::State& state) {
    Sound::create();
    Sound::initOffline();
    Track track;
    track.load(fourMinutes().c_str());
    track.play();
    std::vector<float> out(kRate * 2), values(1024);
    Sound::mixOffline(out.data(), kRate);
    for (auto _ : state) {
        Sound::getSpectrum(&track, values.data(), 1024);
        benchmark::DoNotOptimize(values.data());
    }
    track.release();
    Sound::destroy();
}
BENCHMARK(BM_Spectrum)->Unit(benchmark::kMicrosecond);

// One device buffer with 0, 1 or 2 songs playing: the time the audio callback holds the mixer.
static void BM_MixBuffer(benchmark::State& state) {
    Sound::create();
    Sound::initOffline();
    Track tracks[2];
    tracks[0].load(fourMinutes().c_str());
    tracks[1].load(fourMinutesB().c_str());
    const int playing = static_cast<int>(state.range(0));
    for (int i = 0; i < playing; ++i) tracks[i].play();
    std::vector<float> out(1024 * 2);
    std::int64_t sinceStart = 0;
    for (auto _ : state) {
        Sound::mixOffline(out.data(), 1024);
        if ((sinceStart += 1024) > 200 * kRate) {  // start over before the songs end
            state.PauseTiming();
            for (int i = 0; i < playing; ++i) tracks[i].play();
            sinceStart = 0;
            state.ResumeTiming();
        }
    }
    for (Track& t : tracks) t.release();
    Sound::destroy();
}
BENCHMARK(BM_MixBuffer)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Resident memory added by loading two four-minute songs and playing both for a minute (songs
// stream, so this stays far below the 85 MB one decoded song would take). Run it alone
// (--benchmark_filter=Memory): after the other benchmarks, freed heap still counts as resident.
static void BM_MemoryTwoSongs(benchmark::State& state) {
    fourMinutes();
    fourMinutesB();
    for (auto _ : state) {
        const long before = statusKb("VmRSS:");
        Sound::create();
        Sound::initOffline();
        Track tracks[2];
        tracks[0].load(fourMinutes().c_str());
        tracks[1].load(fourMinutesB().c_str());
        tracks[0].play();
        tracks[1].play();
        std::vector<float> out(1024 * 2), values(1024);
        for (int i = 0; i < 60 * kRate / 1024; ++i) {
            Sound::mixOffline(out.data(), 1024);
            Sound::getSpectrum(&tracks[i % 2], values.data(), 1024);
        }
        state.counters["rss_added_kB"] = static_cast<double>(statusKb("VmRSS:") - before);
        state.counters["process_peak_kB"] = static_cast<double>(statusKb("VmHWM:"));
        for (Track& t : tracks) t.release();
        Sound::destroy();
    }
}
BENCHMARK(BM_MemoryTwoSongs)->Iterations(1)->Unit(benchmark::kMillisecond);

// The figure the effects sum each frame (bands 0..1022) at 60 pictures per second over a minute of
// the music-like song at full volume: its spread sets how often the camera cuts.
namespace {

// Appends each frame's loudness from the second second on (the first fills the window) to `sums`.
void loudnessPerFrame(const std::string& path, std::vector<float>* sums) {
    Sound::create();
    Sound::initOffline();
    Track track;
    track.load(path.c_str());
    track.play();
    std::vector<float> out(735 * 2), values(1024);
    const int frames = static_cast<int>(track.getLengthMs() * 60 / 1000) - 60;
    for (int frame = 0; frame < frames; ++frame) {
        Sound::mixOffline(out.data(), 735);
        std::fill(values.begin(), values.end(), 0.0f);
        Sound::getSpectrum(&track, values.data(), 1024);
        float sum = 0.0f;
        for (int k = 0; k < 1023; ++k) sum += values[k];
        if (frame >= 60) sums->push_back(sum);
    }
    track.release();
    Sound::destroy();
}

void reportSpread(benchmark::State& state, std::vector<float> sums) {
    if (sums.empty()) return;
    std::sort(sums.begin(), sums.end());
    auto at = [&](double q) { return static_cast<double>(sums[static_cast<std::size_t>(q * (sums.size() - 1))]); };
    state.counters["min"] = at(0.0);
    state.counters["p10"] = at(0.1);
    state.counters["median"] = at(0.5);
    state.counters["p90"] = at(0.9);
    state.counters["max"] = at(1.0);
}

}  // namespace

static void BM_LoudnessPerFrame(benchmark::State& state) {
    const std::string path = benchSong("1min", 60.0, 3);
    for (auto _ : state) {
        std::vector<float> sums;
        loudnessPerFrame(path, &sums);
        reportSpread(state, sums);
    }
}
BENCHMARK(BM_LoudnessPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same over the sample songs of a data folder made by tools/make-media, when
// HALCYONE_BENCH_DATA names one: one row per song, then all songs together.
static void BM_LoudnessSampleSongs(benchmark::State& state) {
    const char* folder = std::getenv("HALCYONE_BENCH_DATA");
    if (folder == nullptr) {
        state.SkipWithError("set HALCYONE_BENCH_DATA to a data folder made by make-media");
        for (auto _ : state) {
        }
        return;
    }
    const int song = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<float> sums;
        for (int i = song == 0 ? 1 : song; i <= (song == 0 ? kSongFileCount : song); ++i)
            loudnessPerFrame(std::string(folder) + "/" + songFileName(i - 1), &sums);
        reportSpread(state, sums);
    }
}
BENCHMARK(BM_LoudnessSampleSongs)->DenseRange(0, kSongFileCount)->Iterations(1)->Unit(benchmark::kMillisecond);
