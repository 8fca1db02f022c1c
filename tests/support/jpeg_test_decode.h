#pragma once
// Reads a JPEG back with libjpeg itself, so tests check files against the library rather than
// against the demo's own decoder.
#include <string>
#include <vector>

struct DecodedJpeg {
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = false;
    std::vector<unsigned char> pixels;  // width*height*components, top row first
};

DecodedJpeg decodeJpegForTest(const std::string& path);
