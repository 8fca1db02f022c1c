#pragma once
// Reading back the framebuffer bound for reading in the current context (an offscreen window's own
// framebuffer object), for the offline renderer's frames and for the pictures tests and benchmarks
// look into.
#include <cstddef>
#include <functional>
#include <vector>

enum class RowOrder { BottomUp, TopDown };

// The width x height framebuffer as RGBA rows into *pixels, which keeps its storage between calls of
// one size. BottomUp is glReadPixels' own order. Alpha is forced to 255: blending leaves it below,
// and no written image may carry that.
void readFramebuffer(int width, int height, RowOrder order, std::vector<unsigned char>* pixels);
// The same into a new buffer, top row first.
std::vector<unsigned char> readFramebufferTopDown(int width, int height);

// Sets every alpha byte of rgba pixels to 255 (what readFramebuffer does to its own).
void forceOpaque(unsigned char* rgba, size_t pixelCount);

// Reads frames back a frame behind through a pixel buffer object: the read of the frame just drawn
// is queued, and the frame before it, whose read had a whole frame's drawing to complete, is handed
// out. One buffer is enough, as the frame waiting in it is handed out before the next read goes in.
// Without pixel buffer objects each frame is read at once and handed out one call later all the
// same. A frame handed out is rows bottom-up, forced opaque, and readable only during the call.
class DelayedReadback {
public:
    // Takes a frame handed out, or null when the driver could not give it back; what it returns is
    // passed on.
    using Taker = std::function<bool(const unsigned char* rgba)>;

    DelayedReadback() = default;
    ~DelayedReadback();
    DelayedReadback(const DelayedReadback&) = delete;
    DelayedReadback& operator=(const DelayedReadback&) = delete;

    // For width x height frames of the current context; gives back the buffer of an earlier size.
    void begin(int width, int height);
    // Hands the frame read earlier, if one is waiting, to take, then queues the read of the frame
    // just drawn. Returns what take returned, or true when no frame was waiting.
    bool push(const Taker& take);
    // Hands the frame still waiting, if any, to take.
    bool flush(const Taker& take);
    void end();

private:
    bool handOutWaiting(const Taker& take);

    int width_ = 0;
    int height_ = 0;
    unsigned buffer_ = 0;
    bool waiting_ = false;               // the buffer holds a frame not handed out yet
    std::vector<unsigned char> direct_;  // without pixel buffer objects: the frame read at once
};
