#pragma once
// A complete data folder with short songs, written at test time by the real encoders: 1.mp3 ..
// 11.mp3 (a tone under bursts of noise, loud enough for the camera to cut every few frames) and the
// seven credit pictures. Renders of it take a few seconds of time line instead of minutes.
#include <string>

// False with a one-line reason in *error.
bool writeShortDemoMedia(const std::string& dir, double songSeconds, std::string* error);
