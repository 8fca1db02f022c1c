#pragma once
// Songs written at test time with the real mp3 encoder, and the damaged files made from them.
#include <cstddef>
#include <string>
#include <vector>

#include "media/mp3_writer.h"

// A path in a folder of this test process, removed with its contents when the process ends.
std::string tempSongPath(const std::string& name);

// `frames` frames of a cosine of `hz` at `amplitude` on every channel; starting at the cosine's peak
// makes the first decoded sample clearly non-zero.
std::vector<float> cosineFrames(std::size_t frames, int channels, int rate, double hz, double amplitude);

// Writes the samples as an mp3 (the test fails on error) and returns its path.
std::string writeSong(const std::string& name, const std::vector<float>& interleaved, const Mp3Options& options);
std::string writeCosineSong(const std::string& name, double seconds, double hz, double amplitude,
                            const Mp3Options& options = Mp3Options{});

std::vector<unsigned char> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// The whole song through the sound layer's own decoder (44.1 kHz stereo).
std::vector<float> decodeWhole(const std::string& path);
