#pragma once
// The framebuffer objects an offscreen window's frames are drawn into, never the context's own
// framebuffer: its depth precision is the driver's choice (16 bits from Mesa's offscreen surface, 32
// from a window's pixel format on X11 and under wine), and the depth precision moves pixels wherever
// surfaces meet. Colour is RGBA8 and depth exactly 16 bits, so that one seed draws the same frames
// whichever way the context was made. With multisampling the frame is drawn into a multisampled pair
// of the same formats and resolved into the single-sampled one, which reads see.
#include <string>

class OffscreenFramebuffer {
public:
    OffscreenFramebuffer() = default;
    OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
    OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;

    // width x height with `samples` samples per pixel (0: none), bound for drawing and reading in the
    // current context. False with the reason when the driver refuses.
    bool create(int width, int height, int samples, std::string* error);
    // Gives the objects back; the context's own framebuffer is bound again.
    void release();

    // Makes the frame drawn readable: with multisampling the samples are averaged into the
    // single-sampled framebuffer, left bound for reading, with the multisampled one bound for drawing;
    // without, the frame is drawn where it is read and nothing needs doing.
    void resolve();

    // Shows the frame in the context's own framebuffer (a window's, whose pixel format has fewer
    // samples than asked for): resolved as above, then copied there, and the objects bound for the
    // next frame's drawing again.
    void copyToWindow();

    int samples() const { return samples_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    // A framebuffer object with its colour and depth renderbuffers.
    struct Target {
        unsigned framebuffer = 0;
        unsigned colour = 0;
        unsigned depth = 0;
        bool empty() const { return framebuffer == 0 && colour == 0 && depth == 0; }
    };
    static bool makeTarget(int width, int height, int samples, Target* target);
    static void releaseTarget(Target* target);

    Target single_;
    Target multisampled_;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
};
