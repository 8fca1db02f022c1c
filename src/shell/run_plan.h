#pragma once
// Everything a run draws at random during loading: songs, time line, camera choreography, layout and
// light. Drawn once, in a fixed order, then only read (but for currentSong).
#include "math/timing.h"
#include "math/vec3.h"

struct ShotRange {
    int first = 0;
    int count = 0;
};

struct RunPlanRecord {
    int songIndex[2] = {0, 0};
    // The two lengths the layout used (the songs' own, or the fallback for one that failed to load).
    unsigned songLengthMs[2] = {0, 0};
    TimeWindow effectWindow[2] = {};
    int currentSong = 0;
    int endTailMs = 3000;
    int shotCountOne = 3;
    ShotRange shotsOne = {};
    int shotsTwoFirst = 0;
    int shotsTwoCount = 0;
    float structureHeight = 0.0f;
    bool layoutVariant = false;
    bool lightOrbits = true;
    float lightSpeed = 6.0f;
    bool lightFollowsSpectrum = true;
    Vec3 fixedLightPos = {};
    int titleIndex = 0;
};

extern RunPlanRecord RunPlan;

class CameraPathSet;

// The draws in the order a run makes them; each step fills its fields of RunPlan. rand() and frand()
// must already be seeded, and the steps called in this order, for a seed to replay a run.

// Two different songs of the eleven.
void drawSongs();
// The effect windows from the two songs' lengths, end to end, the tail and the current song.
void layOutEffectWindows(unsigned songOneMs, unsigned songTwoMs);
// Shot counts, structure height, layout and light.
void drawPlanChoices();
// Effect two's shots, then effect one's, into a set of shotCountOne + shotsTwoCount shots.
void fillCameraShots(CameraPathSet& rig);
// Which of the three title pictures.
void drawTitleIndex();
