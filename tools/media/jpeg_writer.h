#pragma once
// Writes baseline or progressive JPEG files with libjpeg, for the sample credit cards and for tests
// that need real pictures on disk.
#include <string>

struct JpegOptions {
    int quality = 90;          // 1..100, libjpeg's scale
    bool progressive = false;  // a progressive scan script instead of one baseline scan
};

// pixels: width*height*components bytes, top row first; components 3 (RGB) or 1 (greyscale).
// Returns false with a one-line reason in *error (when given) for bad arguments or an I/O failure;
// a failed write leaves no file behind.
bool writeJpeg(const std::string& path, const unsigned char* pixels, int width, int height, int components,
               const JpegOptions& options, std::string* error);
