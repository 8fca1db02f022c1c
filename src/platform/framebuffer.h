#pragma once
// Reading back the current context's default framebuffer, for the offline renderer's frames and for
// the pictures tests and benchmarks look into.
#include <cstddef>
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

// Reads frames back a frame behind through two pixel buffer objects: the read of the frame just drawn
// is queued, and the frame before it, whose read had a whole frame's drawing to complete, is handed
// out. Without pixel buffer objects each frame is read at once and handed out one call later all
// the same. Rows come bottom-up, alpha as drawn (see forceOpaque).
class DelayedReadback {
public:
    DelayedReadback() = default;
    ~DelayedReadback();
    DelayedReadback(const DelayedReadback&) = delete;
    DelayedReadback& operator=(const DelayedReadback&) = delete;

    // For width x height frames of the current context; gives back the buffers of an earlier size.
    void begin(int width, int height);
    // Queues the read of the frame just drawn. When a frame read earlier is waiting, copies it into
    // *earlier (resized to width x height x 4) and returns true.
    bool push(std::vector<unsigned char>* earlier);
    // The frame still waiting, if any, into *last.
    bool flush(std::vector<unsigned char>* last);
    void end();

private:
    bool takeWaiting(std::vector<unsigned char>* out);

    int width_ = 0;
    int height_ = 0;
    unsigned buffers_[2] = {0, 0};
    int next_ = 0;                       // the buffer the next read goes to
    bool waiting_ = false;               // the other buffer holds a frame not handed out yet
    std::vector<unsigned char> direct_;  // without pixel buffer objects: the frame read at once
};
