#pragma once
// One RGBA picture to a PNG file, tuned for speed over size (zlib level 1, SUB filter): a frame
// sequence is written once and read once by an encoder, so a few percent of file size do not matter.
#include <string>

// pixels: width x height RGBA, rows bottom-up as glReadPixels gives them when bottomUp is true.
// Writes to a temporary name beside path and renames it, so path never holds half a picture.
// False with a one-line reason in *error.
bool writePng(const std::string& path, const unsigned char* pixels, int width, int height, bool bottomUp,
              std::string* error);
