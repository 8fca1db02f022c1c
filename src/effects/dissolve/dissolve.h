#pragma once
// Effect two: the structure of effect one breaks apart during the second song.
#include "effects/dissolve/dissolve_settings.h"
#include "effects/dissolve/dissolve_state.h"

// The run's one instance of each; filled by buildDissolve, the state then changed only by the frames.
extern DissolveSettingsRecord DissolveSettings;
// The state holds the only pointers to the boxes taken off the strands, so it is never destroyed:
// like the strands, those boxes live until the process ends.
extern DissolveStateRecord& DissolveState;

// Draws the run's dissolve settings and sizes the trace storage; after buildStrands().
void buildDissolve();
// One frame; progress through effect two's window.
void renderDissolve(float progress);
// The frame's state alone, as renderDissolve changes it, with nothing sent to GL: listening, taking
// boxes off, the camera cut and the life of the boxes drifting away. A fast-forward runs it for
// frames nobody sees.
void advanceDissolve(float progress);
