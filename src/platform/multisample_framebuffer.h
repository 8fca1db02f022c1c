#pragma once
// A multisampled framebuffer object that the offscreen window draws into, so that offline frames get
// the anti-aliasing a window on a display gets from its multisampled pixel format. resolve() averages
// the samples into the window's own framebuffer, which reads then see.
#include <string>

class MultisampleFramebuffer {
public:
    // width x height with `samples` samples per pixel and a depth buffer of depthBits (the window's
    // own), bound for drawing and reading. False with the reason when the driver refuses.
    bool create(int width, int height, int samples, int depthBits, std::string* error);
    // Gives the objects back and draws into the window's framebuffer again.
    void release();

    // Resolves what was drawn into the window's framebuffer and leaves that bound for reading, this
    // object bound for drawing.
    void resolve();

    bool active() const { return framebuffer_ != 0; }
    int samples() const { return samples_; }

private:
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
};
