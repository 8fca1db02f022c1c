#pragma once
// JPEG files decoded to RGBA and uploaded as OpenGL textures.
#include <memory>
#include <string>

class JpegImage {
public:
    // Decodes the file into RGBA rows, top row first, alpha 255. Only a regular file is opened (a
    // FIFO or a device is refused from its type). A file that cannot be read or decoded, or whose
    // header claims more than maxSide pixels on a side, gives false with the image left empty and
    // one warning line on stderr naming the file and the reason. A libjpeg warning (a cut file)
    // is shown once with the file name and the picture is used as decoded.
    bool decode(const char* path, int maxSide = largestUsableSide(0));

    // The cap on a side: the GL's largest texture (0: not known) and at most what the demo can use.
    static int largestUsableSide(int glMaxTextureSize);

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
    Texture() = default;
    // Gives the GL name back (a run of endless play frees its pictures before the next one loads
    // its own). The GL context must still be current, as it is for the program's whole life.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes and uploads; false (texture untouched, no GL name) when decoding fails. The decoded
    // pixels are freed once the GL has them.
    bool load(const char* path);

    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned id_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// The JPEG library's version, as --version reports it.
std::string jpegLibraryVersion();
