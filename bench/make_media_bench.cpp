// The stages of one sample song, per ten seconds of music: synthesis, mastering (two or three
// loudness measurements and the limiter) and mp3 encoding. The whole set is about 880 s of music.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "media/mastering.h"
#include "media/mp3_writer.h"
#include "media/song_synth.h"

namespace {

constexpr double kSeconds = 10.0;
constexpr int kRate = 44100;

void BM_SynthesiseSong(benchmark::State& state) {
    const SongRecipe recipe = sampleSongRecipe(3, kSeconds);
    for (auto _ : state) benchmark::DoNotOptimize(synthesizeSong(recipe, kRate));
}
BENCHMARK(BM_SynthesiseSong)->Unit(benchmark::kMillisecond);

void BM_MasterSong(benchmark::State& state) {
    const std::vector<float> song = synthesizeSong(sampleSongRecipe(3, kSeconds), kRate);
    for (auto _ : state) {
        std::vector<float> copy = song;
        benchmark::DoNotOptimize(masterToLoudness(copy, 2, kRate, -11.0, 0.891f));
    }
}
BENCHMARK(BM_MasterSong)->Unit(benchmark::kMillisecond);

void BM_EncodeSong(benchmark::State& state) {
    std::vector<float> song = synthesizeSong(sampleSongRecipe(3, kSeconds), kRate);
    masterToLoudness(song, 2, kRate, -11.0, 0.891f);
    Mp3Options options;
    options.encoderQuality = static_cast<int>(state.range(0));
    const std::string path = "/tmp/halcyone-bench-song.mp3";
    for (auto _ : state) {
        std::string error;
        if (!writeMp3(path, song.data(), song.size() / 2, options, &error)) state.SkipWithError(error.c_str());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_EncodeSong)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
