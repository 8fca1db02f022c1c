#pragma once
// Everything a run draws at random during loading: songs, time line, camera choreography, layout and
// light. Drawn once, in a fixed order, then only read (but for currentSong).
#include "math/timing.h"  // Required for: TimeWindow
#include "math/vec3.h"    // Required for: Vec3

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
