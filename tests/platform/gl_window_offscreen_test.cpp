#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include <GL/gl.h>

#include "platform/framebuffer.h"
#include "platform/gl_extensions.h"
#include "platform/gl_window.h"
#include "platform/system_services.h"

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

// Endless play puts a new context in place of the old between runs: the frames it draws are the
// old one's, with or without samples, and nothing made in the old one is left.
TEST(GLWindowOffscreen, ARenewedContextDrawsAsTheOldOneDidAndHoldsNoneOfItsObjects) {
    for (int samples : {0, 4}) {
        SCOPED_TRACE(testing::Message() << samples << " samples");
        const std::vector<unsigned char> before = slantedEdge(samples);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        glEndList();
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        ASSERT_TRUE(glWindow.renewContext()) << glWindow.error();
        EXPECT_FALSE(glIsTexture(texture));
        EXPECT_FALSE(glIsList(list));
        GLfloat clear[4] = {1, 1, 1, 1};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_EQ(clear[2], 0.0f) << "the new context starts from GL's defaults";
        EXPECT_EQ(glWindow.samples(), samples);
        EXPECT_TRUE(slantedEdge(samples) == before);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST(GLWindowOffscreen, MultisamplingSmoothsEdgesAndNoneDrawsAsBefore) {
    const std::vector<unsigned char> plain = slantedEdge(0);
    EXPECT_EQ(greyPixels(plain), 0) << "without samples an edge pixel is all or nothing";
    const std::vector<unsigned char> smooth = slantedEdge(4);
    EXPECT_GT(greyPixels(smooth), 40) << "four samples blend the edge pixels";
    EXPECT_EQ(smooth[(24 * 64 + 20) * 4], 255) << "the inside stays white";
    EXPECT_EQ(slantedEdge(2).size(), plain.size());
    EXPECT_TRUE(slantedEdge(0) == plain) << "back to no samples: the same pixels as at first";
}

namespace {
// Clears to red with the depth buffer at `far`, then draws a green quad over the whole frame at a
// depth `nearer` below it, with GL_LESS, and reads the centre pixel back: green when the depth
// buffer tells the two depths apart.
bool nearerQuadShows(double far, double nearer) {
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(far);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The depth range pins every fragment to one window depth, whatever the vertices say.
    glDepthRange(far - nearer, far - nearer);
    glColor3f(0.0f, 1.0f, 0.0f);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    glDepthRange(0.0, 1.0);
    glClearDepth(1.0);
    glDisable(GL_DEPTH_TEST);
    glWindow.resolveFrame();
    const std::vector<unsigned char> pixels = readFramebufferTopDown(32, 24);
    const size_t centre = (12 * 32 + 16) * 4;
    return pixels[centre] == 0 && pixels[centre + 1] == 255;
}

// Every offscreen frame, with and without samples, is drawn with exactly 16 bits of depth, whatever
// the context's own framebuffer has: a quad nearer by a fifth of a 16-bit step (many 24-bit steps)
// stays hidden, one nearer by one and a half steps shows.
void expectSixteenBitDepth(OffscreenContext context) {
    const double step = 1.0 / 65535.0;
    const double far = 32768.25 * step;  // inside a step, away from where rounding could go either way
    const struct {
        double nearer;
        bool shows;
    } cases[] = {{0.2 * step, false}, {1.5 * step, true}};
    for (int samples : {0, 4, 0}) {
        WindowRequest request = offscreenWindow(32, 24, samples);
        request.offscreenContext = context;
        ASSERT_TRUE(glWindow.create(request)) << glWindow.error();
        GLint depthBits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        EXPECT_EQ(depthBits, 16) << samples << " samples";
        for (const auto& c : cases)
            EXPECT_EQ(nearerQuadShows(far, c.nearer), c.shows)
                << samples << " samples, nearer by " << c.nearer / step << " of a 16-bit step";
    }
}

// A picture of random texels on a plane slanted in perspective, filtered between texels, so
// that the texture coordinates interpolated at each pixel's centre show in its colour; read back
// top-down.
std::vector<unsigned char> texturedPlane(int width, int height) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.37, 0.37, -0.29, 0.29, 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<unsigned char> texels(256 * 256 * 4);
    std::uint32_t state = 12345;
    for (unsigned char& t : texels) {
        state = state * 1664525u + 1013904223u;
        t = (unsigned char)(state >> 24);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-3.1f, -2.3f, -3.7f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(3.3f, -2.1f, -3.9f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(3.2f, 2.4f, -4.3f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-2.9f, 2.2f, -4.1f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
    return readFramebufferTopDown(width, height);
}

// A frame without samples has the pixels the context's own framebuffer would have given it, which a
// plain framebuffer object does not: Mesa draws one the other way up, and the texture coordinates
// interpolated at a pixel round otherwise.
void expectTheOwnFramebuffersPixels(OffscreenContext context) {
    WindowRequest request = offscreenWindow(320, 240);
    request.offscreenContext = context;
    ASSERT_TRUE(glWindow.create(request)) << glWindow.error();
    const std::vector<unsigned char> offscreen = texturedPlane(320, 240);
    const GLExtensions& gl = glExtensions();
    // The offscreen window is small (its own framebuffer is never drawn): the context moves to a
    // hidden window of the frame's size for the comparison, and back.
    SDL_Window* const offscreenWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext const context = SDL_GL_GetCurrentContext();
    SDL_Window* const sized = SDL_CreateWindow("comparison", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(sized, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(sized, context), 0) << SDL_GetError();
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_TRUE(texturedPlane(320, 240) == offscreen) << "the context's own framebuffer";
    SDL_GL_MakeCurrent(offscreenWindow, context);
    SDL_DestroyWindow(sized);

    GLuint framebuffer = 0, colour = 0;
    gl.genRenderbuffers(1, &colour);
    gl.bindRenderbuffer(GL_RENDERBUFFER, colour);
    gl.renderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, 320, 240);
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    EXPECT_FALSE(texturedPlane(320, 240) == offscreen) << "a plain object samples the texture elsewhere";
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.deleteFramebuffers(1, &framebuffer);
    gl.deleteRenderbuffers(1, &colour);
}
}  // namespace

TEST(GLWindowOffscreen, DrawsWithSixteenBitsOfDepthAndTheOwnFramebuffersPixels) {
    expectTheOwnFramebuffersPixels(OffscreenContext::OffscreenDriver);
    expectSixteenBitDepth(OffscreenContext::OffscreenDriver);
}

// The way Windows gets its offscreen context, here on whatever display the tests have.
TEST(GLWindowOffscreen, AHiddenWindowsContextDrawsAsTheOffscreenDriversDoes) {
    if (*missingDisplayReason() != '\0') GTEST_SKIP() << missingDisplayReason();
    expectTheOwnFramebuffersPixels(OffscreenContext::HiddenWindow);
    expectSixteenBitDepth(OffscreenContext::HiddenWindow);
}
