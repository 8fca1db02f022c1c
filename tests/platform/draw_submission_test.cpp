/*
 * Checks when drawing is handed over in pieces and that doing so leaves the picture unchanged. Two
 * tables cover the decisions, which need no window: which renderer strings count as llvmpipe, and
 * how many threads follow from the variable and the processor count. The last test draws in a real
 * offscreen context, submits after each stripe and reads the pixels back.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/draw_submission.h"
#include "platform/framebuffer.h"
#include "platform/gl_window.h"

TEST(DrawSubmission, OnlyLlvmpipeIsHandedItsDrawingInPieces) {
    const struct {
        const char* renderer;
        bool llvmpipe;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"llvmpipe", true},
        {"softpipe", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isLlvmpipeRenderer(c.renderer), c.llvmpipe) << (c.renderer ? c.renderer : "null");
}

TEST(DrawSubmission, APieceHoldsARunOfFacesForEachRasterisingThread) {
    // An unset, empty or malformed variable falls back on the processor count, while a plain
    // number overrides it. Both are held between 1 and 32: "0" gives 1, and "100" gives 32 even on
    // 2 processors.
    const struct {
        const char* variable;  // LP_NUM_THREADS
        int usableCpus;
        int threads;
    } cases[] = {
        {nullptr, 15, 15}, {"", 2, 2},   {"4", 15, 4},    {"0", 15, 1},       {"abc", 6, 6},
        {"4x", 6, 6},      {"-3", 6, 6}, {nullptr, 0, 1}, {nullptr, 200, 32}, {"100", 2, 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(llvmpipeThreads(c.variable, c.usableCpus), c.threads)
            << (c.variable ? c.variable : "unset") << ", " << c.usableCpus << " processors";
}

// Pieces handed over in the middle of a frame, more of them than are ever kept waiting, leave the
// frame as drawing it whole would.
TEST(DrawSubmission, PiecesHandedOverMidFrameLeaveTheFrameAsDrawn) {
    ASSERT_TRUE(glWindow.create(offscreenWindow(64, 64))) << glWindow.error();
    DrawSubmission submission;
    submission.begin();
    EXPECT_TRUE(submission.enabled()) << "the test machines render with llvmpipe";
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int stripe = 0; stripe < 8; ++stripe) {
        const float x = -1.0f + 0.25f * float(stripe);
        glColor3f(stripe % 2 == 0 ? 1.0f : 0.0f, 1.0f, 0.0f);
        glRectf(x, -1.0f, x + 0.25f, 1.0f);
        // As many runs as make a piece: each stripe is handed over on its own.
        for (int run = 0; run < submission.runsPerPiece(); ++run) submission.submit();
    }
    const std::vector<unsigned char> pixels = readFramebufferTopDown(64, 64);
    for (int stripe = 0; stripe < 8; ++stripe) {
        // Each stripe is 8 pixels wide and is sampled in its middle on row 32, so stripe 3 reads
        // column 28. Red tells neighbouring stripes apart; blue at 0 shows that the stripe covered
        // the blue clear.
        const unsigned char* p = &pixels[size_t(32 * 64 + stripe * 8 + 4) * 4];
        EXPECT_EQ(p[0], stripe % 2 == 0 ? 255 : 0) << stripe;
        EXPECT_EQ(p[1], 255) << stripe;
        EXPECT_EQ(p[2], 0) << stripe;
    }
}
