#pragma once
// A complete data folder written at test time by the real encoders, its files named as the demo reads
// them (shell/media_paths.h). The songs are a tone under bursts of noise, loud enough for the camera
// to cut every few frames. The pictures are flat grey, each of its own size so that a test can tell
// which file a texture came from: title n (1..3) 32·2^n pixels square, the logo 64x32, code 32x64,
// music 96x32 and party 32x96.
#include <string>

struct MediaFolderOptions {
    // > 0: every song lasts this long, for a short time line of known length. 0: song index i lasts
    // songLengthMsFor(i), all different, so that a test can tell which songs a run loaded.
    double songSeconds = 0.0;
    bool pictures = true;
};

// Length in milliseconds of song index 0..10 when the songs differ: none a round figure.
unsigned songLengthMsFor(int songIndex);

// Writes the songs (and the pictures, when asked) into dir, which must exist. False with a one-line
// reason in *error.
bool writeMediaFolder(const std::string& dir, const MediaFolderOptions& options, std::string* error);
