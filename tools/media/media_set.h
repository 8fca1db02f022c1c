#pragma once
// Writes the demo's complete data folder: the eleven songs and the seven credit cards.
#include <atomic>
#include <ostream>
#include <string>
#include <vector>

#include "media/mastering.h"

struct MediaSetOptions {
    double seconds = 0.0;    // > 0: every song this long instead of its own one to two minutes
    std::vector<int> songs;  // song numbers 1..11 to write; empty: all of them
    int threads = 2;         // songs rendered at once
    double targetLufs = -11.0;
    const std::atomic<bool>* cancel = nullptr;  // set (e.g. by a signal handler) to stop early
};

// Renders, masters and encodes song `number` (1..11) into an mp3 file at `path`.
bool writeSampleSong(const std::string& path, int number, double seconds, double targetLufs, MasteringResult* mastering,
                     std::string* error);

// Builds everything in a temporary folder next to `dir` and renames it to `dir` at the end, so that an
// interrupted or failed run leaves no half-written data folder. `dir` must not exist yet, or be an empty
// folder. Progress lines go to *progress when given. Returns false with a one-line reason.
bool makeMediaSet(const std::string& dir, const MediaSetOptions& options, std::ostream* progress, std::string* error);
