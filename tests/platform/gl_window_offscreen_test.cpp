#include <gtest/gtest.h>

#include <GL/gl.h>

#include "platform/framebuffer.h"
#include "platform/gl_window.h"

namespace {
// Clears to a colour and reads back the corner pixels of a width x height framebuffer.
void expectWholeFramebufferDrawn(int width, int height) {
    ASSERT_TRUE(glWindow.create(offscreenWindow(width, height))) << glWindow.error();
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<unsigned char> pixels = readFramebufferTopDown(width, height);
    for (size_t corner : {size_t(0), size_t(width - 1), size_t(height - 1) * width, size_t(height) * width - 1}) {
        EXPECT_EQ(pixels[corner * 4 + 1], 255) << width << "x" << height << " corner " << corner;
        EXPECT_EQ(pixels[corner * 4 + 3], 255);
    }
}
}  // namespace

TEST(GLWindowOffscreen, GrowsAndShrinksWithItsObjectsIntact) {
    expectWholeFramebufferDrawn(64, 48);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    expectWholeFramebufferDrawn(320, 240);
    EXPECT_TRUE(glIsTexture(texture));
    expectWholeFramebufferDrawn(100, 80);
}
