#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/framebuffer.h"
#include "platform/gl_window.h"

// Each frame comes out one push later, in the order drawn, opaque whatever alpha it was drawn with;
// the last comes out of flush.
TEST(DelayedReadback, HandsOutEachFrameAFrameLateAndOpaque) {
    ASSERT_TRUE(glWindow.create(offscreenWindow(16, 8))) << glWindow.error();
    DelayedReadback readback;
    readback.begin(16, 8);
    std::vector<std::vector<unsigned char>> handedOut;
    const DelayedReadback::Taker keep = [&](const unsigned char* rgba) {
        handedOut.emplace_back(rgba, rgba + 16 * 8 * 4);
        return true;
    };
    const float reds[3] = {0.2f, 0.6f, 1.0f};
    for (int frame = 0; frame < 3; ++frame) {
        glClearColor(reds[frame], 0.0f, 0.0f, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(readback.push(keep));
        EXPECT_EQ(handedOut.size(), size_t(frame)) << "after drawing frame " << frame;
    }
    EXPECT_TRUE(readback.flush(keep));
    EXPECT_TRUE(readback.flush([](const unsigned char*) { return false; })) << "nothing is left to hand out";
    ASSERT_EQ(handedOut.size(), 3u);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_NEAR(handedOut[size_t(frame)][0], reds[frame] * 255.0f, 1.0f) << frame;
        EXPECT_EQ(handedOut[size_t(frame)][3], 255) << frame;
        EXPECT_EQ(handedOut[size_t(frame)][16 * 8 * 4 - 1], 255) << frame;
    }
    // What the taker says is passed on: a write that failed is not hidden.
    glClear(GL_COLOR_BUFFER_BIT);
    readback.push(keep);
    EXPECT_FALSE(readback.flush([](const unsigned char*) { return false; }));
    readback.end();
}
