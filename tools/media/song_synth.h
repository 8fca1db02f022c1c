#pragma once
// Renders a sample song from its recipe: drums, bass, chords and an arpeggio through a delay, as
// interleaved stereo floats. Deterministic: the same recipe gives the same samples on every run.
#include <vector>

#include "media/song_recipe.h"

std::vector<float> synthesizeSong(const SongRecipe& recipe, int sampleRate);
