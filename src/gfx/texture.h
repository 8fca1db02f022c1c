#pragma once
// JPEG files decoded to RGBA and uploaded as OpenGL textures.
#include <memory>
#include <string>

class JpegImage {
public:
    // Decodes the file into RGBA rows, top row first, alpha 255. A file that cannot be opened or
    // decoded gives false with the image left empty (and, for a damaged file, one warning on stderr).
    bool decode(const char* path);

    const unsigned char* pixels() const { return pixels_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::unique_ptr<unsigned char[]> pixels_;
    int width_ = 0;
    int height_ = 0;
};

class Texture {
public:
    // Decodes and uploads; false (texture untouched, no GL name) when decoding fails.
    bool load(const char* path);

    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const JpegImage& image() const { return image_; }

private:
    unsigned id_ = 0;
    int width_ = 0;
    int height_ = 0;
    JpegImage image_;
};

// The JPEG library's version, as --version reports it.
std::string jpegLibraryVersion();
