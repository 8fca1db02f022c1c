#pragma once
// One frame of effect one: the strands growing under the light in fog, with camera cuts and credit
// cards driven by the music. t is the progress through effect one's window.
#include "math/vec3.h"

class Texture;
struct ShotRange;

void drawStrandScene(float t);

// What the scene carries from frame to frame, for the whole run; never reset when the scene is left
// or entered again.
struct StrandSceneState {
    float spectrumEnergy = 0.0f;  // loudness heard since the last cut
    float beatThreshold = 70.0f;  // energy the next cut needs; redrawn in [100, 250) at each cut
    int currentShot = 0;
    bool creditsVisible = true;
    int creditIndex = 0;  // into the credit table: logo, party, title, code, music
    Vec3 creditPosition = Vec3(-8.0f, 0.0f, 0.0f);
    bool creditShown[5] = {false, false, false, false, false};
};
extern StrandSceneState strandScene;

constexpr int kCreditCount = 5;

// The card image for a credit index, in the fixed order logo, party, title, code, music.
Texture* creditImage(int index);

// The frame's loudness: the first 1023 of 1024 spectrum values.
float frameSpectrumSum(const float values[1024]);
inline float spectrumLoudness(const float values[1024]) { return frameSpectrumSum(values); }

// Adds the frame's loudness and makes at most one cut when the energy passes the threshold: next
// shot of the range (wrapping), the excess carried over, a new threshold from frand(), and the next
// credit card picked with pickCredit() % 5 (the C library's rand in the demo). True when it cut.
bool advanceStrandCut(StrandSceneState& state, float loudness, const ShotRange& shots,
                      int (*pickCredit)());

// The growth phase: the structure grows from nothing to complete shotCount times over the scene.
float strandGrowthPhase(float t, int shotCount);

// Where light 1 stands at progress t (orbiting or fixed, as the run plan says).
Vec3 strandLightPosition(float t);
// Its ambient level: 0.2, or following the loudness when the run plan says so (may pass 1).
float strandAmbientLevel(float loudness);

// Where the scene takes its spectrum from. Null (the default) means the sound system's spectrum of
// the current song; tests and benchmarks set a recorded loudness track here instead.
using SpectrumSource = void (*)(float* values, int count);
extern SpectrumSource strandSpectrumSource;
