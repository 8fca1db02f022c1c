#pragma once
// The random choices of effect two, drawn once during loading and only read afterwards.
#include "math/random.h"  // Required for: IntSource, randInt
#include "math/vec3.h"    // Required for: Vec3

struct DissolveSettingsRecord {
    float startAt = 0.0f;   // progress after which boxes may be taken
    int driftDistance = 0;  // scene units a detached box drifts
    float lifeMin = 0.0f;   // life of a detached box, in progress units
    float lifeMax = 0.0f;
    bool spectrumDrivesRate = false;
    float spectrumGain = 0.0f;  // weight of loudness in the step; also picks per strand and pass
    bool detachedVisible = false;
    Vec3 traceColour;
    bool traceColourFollowsSpectrum = false;
    bool hideStructure = false;
    bool useSharedDirection = false;
    Vec3 sharedDirection;
};

// Draws the settings from frand() and nextInt() in their fixed order, so a seed replays a run. The
// integer choices come from randInt in the demo; a test can hand in a scripted sequence to reach
// every branch.
DissolveSettingsRecord drawDissolveSettings(IntSource nextInt = randInt);

// The colour of the trace lines this frame: scaled by the loudness when the settings say so, which
// leaves black traces black.
Vec3 traceColourFor(const DissolveSettingsRecord& settings, float loudness);
