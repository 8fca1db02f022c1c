#pragma once
// Hands a frame's drawing to the GL driver in pieces. Mesa's software rasteriser (llvmpipe) bins every
// triangle of a frame in memory and rasterises none of them until the frame is flushed: for the grown
// strands that is tens of MB, and its rasterising threads wait while the frame is sent. Flushed
// piece by piece, it rasterises one piece while the next is sent, and a fence on each piece keeps at
// most two waiting, so its memory stays small however much a frame holds. The pixels are the same:
// every triangle is still drawn, in the order sent.
//
// Every flush wakes all of llvmpipe's rasterising threads (one per processor the process may run on,
// or LP_NUM_THREADS): a piece holds kFacesPerPiece faces for each of them, so that the waking costs
// as little on 15 processors as on 2. Pieces of 250 faces on 15 threads spent a third of the
// render's time in the kernel and made single-sampled frames nearly twice as slow as multisampled
// ones; on 2 processors the larger pieces measured no slower.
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
    // Lets go of the fences still waiting, while their context is current: before the context goes.
    void end();
    bool enabled() const { return enabled_; }

    // Called after every kFacesPerPiece faces drawn: once a piece's worth has gathered, hands what was
    // drawn since the last hand-over to the driver, after waiting while two pieces handed over
    // earlier are still being rasterised. Nothing when off.
    void submit();

    // kFacesPerPiece-face runs in one piece (at least 1).
    int runsPerPiece() const { return runsPerPiece_; }

private:
    static constexpr int kPiecesWaiting = 2;
    int runsPerPiece_ = 1;
    int runsGathered_ = 0;
    GLsync fences_[kPiecesWaiting] = {};
    int next_ = 0;
    bool enabled_ = false;
};

// Whether a GL_RENDERER string names Mesa's llvmpipe.
bool isLlvmpipeRenderer(const char* renderer);

// llvmpipe's rasterising threads: LP_NUM_THREADS when it holds a number (0 means none: the drawing
// thread rasterises, counted as 1), else usableCpus; at most 32, so that a piece stays a few
// thousand faces on any machine.
int llvmpipeThreads(const char* numThreadsVariable, int usableCpus);
