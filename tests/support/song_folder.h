#pragma once
// A media folder of short real mp3 songs 1.mp3 .. 11.mp3 (song index i lasts songLengthMsFor(i)),
// optionally with the seven pictures, written at test time by the real encoders.
#include <string>

// Length in milliseconds of the test song with index 0..10: all different, none a round figure.
unsigned songLengthMsFor(int songIndex);

// Writes the songs (and, when withPictures, title1..3, halcyone, code, music and party .jpg) into dir.
// Title n (1..3) is 32·2^n pixels square, the others 64x32, 32x64, 96x32 and 32x96, so tests can tell which
// file a texture came from. False (with a test failure) when a file cannot be written.
bool writeSongFolder(const std::string& dir, bool withPictures);
