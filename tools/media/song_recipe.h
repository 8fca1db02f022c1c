#pragma once
// What makes one sample song different from the others: tempo, key, harmony, groove and timbre.
#include <cstdint>
#include <vector>

#include "shell/media_paths.h"  // Required for: kSongFileCount

enum class KickPattern { FourOnTheFloor, Broken, HalfTime };
enum class HatStyle { Eighths, Sixteenths, OffbeatOpen };
enum class BassPattern { Offbeat, Driving, Syncopated };
enum class ChordStyle { Pad, Stabs };

struct SongRecipe {
    double bpm = 120.0;
    int rootNote = 45;  // MIDI note of the key's root in the bass octave (45 = A2)
    bool minor = true;
    std::vector<int> progression;  // scale degrees (0..6), one chord per bar, repeating
    KickPattern kick = KickPattern::FourOnTheFloor;
    HatStyle hats = HatStyle::Eighths;
    BassPattern bass = BassPattern::Offbeat;
    ChordStyle chords = ChordStyle::Pad;
    bool arpeggio = true;     // a plucked arpeggio over the chords in the later sections
    double swing = 0.0;       // 0..0.5 of a sixteenth: how late the off-sixteenths come
    double brightness = 1.0;  // scales the filter cutoffs of bass, chords and arpeggio
    double seconds = 90.0;
    std::uint64_t seed = 1;  // drives the small variations in velocity and noise
};

// The eleven sample songs, numbered 1..11 like their files. seconds > 0 overrides their length.
SongRecipe sampleSongRecipe(int number, double seconds);
constexpr int kSampleSongCount = kSongFileCount;  // one for each song file the demo reads
