/*
 * Maps a song number to a complete SongRecipe by copying one row of a constant table and adding a
 * length and a seed. Nothing here is random or stored between calls, so the same number and length
 * give the same recipe each time, and worker threads can ask at once.
 */
#include "media/song_recipe.h"

#include <stdexcept>

namespace {

// The table fills these fields by position, so a new or moved field means editing all the rows;
// swapping two doubles would still compile.
struct Row {
    double bpm;
    int root;
    bool minor;
    // Degrees count from 0. In a minor key on note 45, {0, 5, 2, 6} gives chord roots 45, 53, 48
    // and 55.
    std::vector<int> progression;
    KickPattern kick;
    HatStyle hats;
    BassPattern bass;
    ChordStyle chords;
    bool arpeggio;
    double swing;
    double brightness;
    double seconds;
};

using K = KickPattern;
using H = HatStyle;
using B = BassPattern;
using C = ChordStyle;

// Tempi from 86 to 140 bpm, eleven different keys, lengths from one to two minutes.
const Row kRows[kSampleSongCount] = {
    {124, 45, true, {0, 5, 2, 6}, K::FourOnTheFloor, H::OffbeatOpen, B::Offbeat, C::Pad, true, 0.0, 1.0, 84},
    {96, 43, false, {0, 4, 5, 3}, K::Broken, H::Sixteenths, B::Syncopated, C::Stabs, false, 0.18, 0.8, 72},
    {138, 40, true, {0, 3, 6, 2}, K::FourOnTheFloor, H::Sixteenths, B::Driving, C::Stabs, true, 0.0, 1.3, 96},
    {110, 48, false, {0, 5, 3, 4}, K::Broken, H::Eighths, B::Offbeat, C::Pad, true, 0.1, 0.9, 64},
    {128, 42, true, {0, 6, 5, 6}, K::FourOnTheFloor, H::OffbeatOpen, B::Driving, C::Pad, true, 0.0, 1.1, 105},
    {86, 46, true, {0, 3, 4, 0}, K::HalfTime, H::Sixteenths, B::Syncopated, C::Pad, false, 0.22, 0.7, 62},
    {132, 44, false, {5, 3, 0, 4}, K::FourOnTheFloor, H::Eighths, B::Offbeat, C::Stabs, true, 0.0, 1.2, 90},
    {118, 41, true, {0, 5, 6, 4}, K::Broken, H::OffbeatOpen, B::Syncopated, C::Pad, true, 0.08, 1.0, 80},
    {100, 47, false, {0, 2, 3, 4}, K::HalfTime, H::Eighths, B::Driving, C::Stabs, true, 0.15, 0.9, 70},
    {140, 39, true, {0, 6, 3, 4}, K::FourOnTheFloor, H::Sixteenths, B::Offbeat, C::Pad, true, 0.0, 1.4, 92},
    {122, 49, false, {3, 4, 0, 5}, K::Broken, H::OffbeatOpen, B::Driving, C::Pad, true, 0.05, 1.0, 66},
};

}  // namespace

SongRecipe sampleSongRecipe(int number, double seconds) {
    // Guards the table access below, where number 0 would read before the first row.
    if (number < 1 || number > kSampleSongCount) throw std::out_of_range("no sample song " + std::to_string(number));
    const Row& row = kRows[number - 1];
    SongRecipe recipe;
    recipe.bpm = row.bpm;
    recipe.rootNote = row.root;
    recipe.minor = row.minor;
    recipe.progression = row.progression;
    recipe.kick = row.kick;
    recipe.hats = row.hats;
    recipe.bass = row.bass;
    recipe.chords = row.chords;
    recipe.arpeggio = row.arpeggio;
    recipe.swing = row.swing;
    recipe.brightness = row.brightness;
    // Zero and negative lengths select the song's own length.
    recipe.seconds = seconds > 0 ? seconds : row.seconds;
    // Depends on the number alone, so changing the length keeps the seed. The unsigned product
    // wraps around, which is well defined.
    recipe.seed = 0x9e3779b97f4a7c15ULL * static_cast<unsigned>(number) + 12345;
    return recipe;
}
