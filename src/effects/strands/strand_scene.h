#pragma once
// One frame of effect one: the strands growing under the light in fog, with camera cuts and credit
// cards driven by the music. t is the progress through effect one's window.
#include "math/random.h"  // Required for: IntSource
#include "math/vec3.h"    // Required for: Vec3

class Texture;
struct ShotRange;

void drawStrandScene(float t);
// The frame's state alone, as drawStrandScene changes it, with nothing sent to GL: the loudness heard
// and the camera cut with its credit pick. A fast-forward runs it for frames nobody sees.
void advanceStrandScene(float t);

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

// The shared camera cut rule on effect one's shots; at a cut the next credit card is picked with
// pickCredit(5) (randInt in the demo). True when it cut.
bool advanceStrandCut(StrandSceneState& state, float loudness, const ShotRange& shots, IntSource pickCredit);

// The growth phase: the structure grows from nothing to complete shotCount times over the scene.
float strandGrowthPhase(float t, int shotCount);
