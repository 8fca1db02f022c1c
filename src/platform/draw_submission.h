#pragma once
// Hands a frame's drawing to the GL driver in pieces. Mesa's software rasteriser (llvmpipe) bins every
// triangle of a frame in memory and rasterises none of them until the frame is flushed: for the grown
// strands that is tens of MB, and its rasterising threads wait while the frame is sent. Flushed
// piece by piece, it rasterises one piece while the next is sent, and a fence on each piece keeps at
// most two waiting, so its memory stays small however much a frame holds. The pixels are the same:
// every triangle is still drawn, in the order sent.
//
// Only on llvmpipe, and not into a window's multisampled framebuffer, whose samples every flush
// resolves: a hardware driver schedules its own work, and a wait per piece would only hold the
// program back.
#include "platform/gl_headers.h"

class DrawSubmission {
public:
    DrawSubmission() = default;
    DrawSubmission(const DrawSubmission&) = delete;
    DrawSubmission& operator=(const DrawSubmission&) = delete;

    // For the current context: on when its renderer is llvmpipe, it has fences and its framebuffer
    // is single-sampled (the offscreen window's multisampling is a framebuffer object of its own).
    void begin();
    bool enabled() const { return enabled_; }

    // Hands what was drawn since the last call to the driver, after waiting while two pieces handed
    // over earlier are still being rasterised. Nothing when off.
    void submit();

private:
    static constexpr int kPiecesWaiting = 2;
    GLsync fences_[kPiecesWaiting] = {};
    int next_ = 0;
    bool enabled_ = false;
};

// Whether a GL_RENDERER string names Mesa's llvmpipe.
bool isLlvmpipeRenderer(const char* renderer);
