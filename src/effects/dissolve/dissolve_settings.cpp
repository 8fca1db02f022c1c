#include "effects/dissolve/dissolve_settings.h"

#include "math/random.h"  // Required for: IntSource, frand

DissolveSettingsRecord drawDissolveSettings(IntSource nextInt) {
    DissolveSettingsRecord s;
    s.startAt = float(0.01 + 0.07 * frand());
    s.driftDistance = int(150.0 + 60.0 * frand());
    s.lifeMin = float(0.1 * (frand() + 1.0));
    s.lifeMax = float(0.2 + 0.4 * frand());
    s.spectrumDrivesRate = nextInt(3) != 0;
    s.spectrumGain = float(0.2 + 0.5 * frand());

    // Two draws, and a third only when both come out 0: visible in 33 runs of 40.
    const int a = nextInt(4);
    const int b = nextInt(5);
    s.detachedVisible = b != 0;
    if (a == 0 && b == 0) s.detachedVisible = nextInt(2) != 0;

    const int choice = nextInt(5);
    const float level = float(0.2 + 0.4 * frand());
    s.traceColourFollowsSpectrum = nextInt(3) != 0;
    switch (choice) {
        case 0: s.traceColour = Vec3(level, 0.0f, 0.0f); break;
        case 1: s.traceColour = Vec3(0.0f, level, 0.0f); break;
        case 2: s.traceColour = Vec3(0.0f, 0.0f, level); break;
        default: s.traceColour = Vec3(); break;  // black in two runs of five
    }

    // Hiding the structure only makes sense when something else is seen; the drift settings are
    // never read when the detached boxes are invisible, so they are not drawn then either.
    if (s.detachedVisible) {
        s.hideStructure = nextInt(70) == 0;
        s.useSharedDirection = nextInt(3) == 0;
        s.sharedDirection = nextInt(2) != 0 ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
    }
    return s;
}

Vec3 traceColourFor(const DissolveSettingsRecord& settings, float loudness) {
    if (settings.traceColourFollowsSpectrum) return settings.traceColour * loudness;
    return settings.traceColour;
}
