#pragma once
// Effect two: the structure of effect one breaks apart during the second song.
#include "effects/dissolve/dissolve_settings.h"
#include "effects/dissolve/dissolve_state.h"

// The run's one instance of each; filled by buildDissolve, the state then changed only by the frames.
extern DissolveSettingsRecord DissolveSettings;
// The state holds the only pointers to the boxes taken off the strands, so it is never destroyed:
// like the strands, those boxes live until the run ends (freeDissolve) or the process does.
extern DissolveStateRecord& DissolveState;

// Draws the run's dissolve settings and sizes the trace storage; after buildStrands().
void buildDissolve();
// Frees the boxes effect two took off the strands (fading or spent) and empties its state and
// settings, for the next run of a process that plays one after another. Before freeStrands(),
// which frees the boxes still standing.
void freeDissolve();
// One frame; progress through effect two's window.
void renderDissolve(float progress);
