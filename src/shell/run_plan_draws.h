#pragma once
// The run plan's draws in the order a run makes them; each step fills its fields of RunPlan. randInt()
// and frand() must already be seeded, and the steps called in this order, for a seed to replay a run.
#include "run/run_plan.h"  // Required for: RunPlan, the record the draws fill

class CameraPathSet;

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
