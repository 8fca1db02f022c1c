#include "shell/run_plan_draws.h"

#include "math/random.h"  // Required for: frand, randInt
#include "shell/media_paths.h"

namespace {
// Longer songs than this (about twelve days) would overflow the millisecond time line; a length
// read from a damaged file is the only way to get there.
constexpr unsigned kLongestSongMs = 1u << 30;
}  // namespace

void drawSongs() {
    for (int slot = 0; slot < 2; ++slot) {
        int song;
        bool taken;
        do {
            song = randInt(kSongFileCount);
            taken = false;
            for (int earlier = 0; earlier < slot; ++earlier) taken = taken || RunPlan.songIndex[earlier] == song;
        } while (taken);
        RunPlan.songIndex[slot] = song;
    }
}

void layOutEffectWindows(unsigned songOneMs, unsigned songTwoMs) {
    const unsigned lengths[2] = {songOneMs, songTwoMs};
    int start = 0;
    for (int i = 0; i < 2; ++i) {
        const unsigned length = lengths[i] < kLongestSongMs ? lengths[i] : kLongestSongMs;
        RunPlan.songLengthMs[i] = length;
        int extra = randInt(1000) + 500;
        // Effect two lingers longer: the end fade and the tail follow it.
        if (i == 1) extra += 1500;
        RunPlan.effectWindow[i].startMs = start;
        RunPlan.effectWindow[i].endMs = start + int(length) + extra;
        start = RunPlan.effectWindow[i].endMs;
    }
    RunPlan.endTailMs = randInt(1000) + 1000;
    RunPlan.currentSong = 0;
}

void drawPlanChoices() {
    RunPlan.shotCountOne = randInt(3) + 3;
    RunPlan.structureHeight = float(frand() * 150 + 100);
    RunPlan.layoutVariant = randInt(2) == 0;
    RunPlan.lightOrbits = randInt(4) != 0;
    RunPlan.lightSpeed = float(frand() * 10 + 5);
    RunPlan.lightFollowsSpectrum = randInt(2) == 0;
    RunPlan.fixedLightPos = randomOnSphere(float(frand() * 40));
    RunPlan.shotsTwoFirst = RunPlan.shotCountOne;
    RunPlan.shotsTwoCount = randInt(4) + 3;
}

void drawTitleIndex() { RunPlan.titleIndex = randInt(kTitlePictureCount); }
