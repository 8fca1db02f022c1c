#pragma once
// Effect two: the structure of effect one breaks apart during the second song.

// Draws the run's dissolve settings and sizes the trace storage; after buildStrands().
void buildDissolve();
// One frame; progress through effect two's window.
void renderDissolve(float progress);
