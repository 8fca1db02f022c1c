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

namespace {
// A white triangle with a slanted edge on black, resolved and read back top-down; the frame is
// drawn with the scissor box around one corner only, which must not clip the resolve.
std::vector<unsigned char> slantedEdge(int samples) {
    const int width = 64, height = 48;
    EXPECT_TRUE(glWindow.create(offscreenWindow(width, height, samples))) << glWindow.error();
    EXPECT_EQ(glWindow.samples(), samples);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(-0.9f, -0.9f);
    glVertex2f(0.9f, -0.7f);
    glVertex2f(-0.8f, 0.9f);
    glEnd();
    glScissor(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glWindow.resolveFrame();
    std::vector<unsigned char> pixels = readFramebufferTopDown(width, height);
    glDisable(GL_SCISSOR_TEST);
    return pixels;
}

int greyPixels(const std::vector<unsigned char>& rgba) {
    int n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) n += rgba[i] != 0 && rgba[i] != 255;
    return n;
}
}  // namespace

TEST(GLWindowOffscreen, MultisamplingSmoothsEdgesAndNoneDrawsAsBefore) {
    const std::vector<unsigned char> plain = slantedEdge(0);
    EXPECT_EQ(greyPixels(plain), 0) << "without samples an edge pixel is all or nothing";
    const std::vector<unsigned char> smooth = slantedEdge(4);
    EXPECT_GT(greyPixels(smooth), 40) << "four samples blend the edge pixels";
    EXPECT_EQ(smooth[(24 * 64 + 20) * 4], 255) << "the inside stays white";
    EXPECT_EQ(slantedEdge(2).size(), plain.size());
    EXPECT_TRUE(slantedEdge(0) == plain) << "back to no samples: the same pixels as at first";
}
