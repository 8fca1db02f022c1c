/*
 * Checks what is laid over a picture: a full-screen fade quad and bitmap-font text. The fade tests
 * set up awkward matrices, call drawFadeQuad and examine the grabbed pixels, and the first of them
 * also the GL state left behind. The text test picks a glyph size with buildFontsForWidth, then
 * measures strings through drawRedText, which returns the height of the red in the frame.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/bitmap_font.h"
#include "platform/gl_headers.h"
#include "platform/overlay.h"
#include "support/gl_frame.h"

namespace {
constexpr int kW = 320;
constexpr int kH = 240;

// An off-centre frustum and a shifted, turned modelview: a quad drawn through these instead of
// matrices of its own would miss parts of the screen. GL_MODELVIEW is left as the current mode.
void oddMatrices() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.3, 0.2, -0.1, 0.4, 1, 5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(7, -3, -40);
    glRotatef(30, 1, 1, 0);
}

// The diagonal of a 4x4 matrix lies at indices 0, 5, 10 and 15, the multiples of 5. The comparison
// is exact, so a matrix that is merely close fails.
bool isIdentity(const GLfloat* m) {
    for (int i = 0; i < 16; ++i)
        if (m[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
    return true;
}

// Height in rows of the red pixels in the frame.
int redHeight(const GlFrame& f) {
    int top = -1, bottom = -1;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            if (isRed(f.at(x, y))) {
                // The first red row fixes the top and later ones only move the bottom, so gaps
                // count as height: red on rows 90 and 99 alone gives 10.
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

int drawRedText(const char* text) {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    beginOrtho2D(float(kW), float(kH));
    glColor3f(1, 0, 0);
    printText(10, 100, text);
    endOrtho2D();
    glColor3f(1, 1, 1);
    return redHeight(GlFrame::grab(kW, kH));
}
}  // namespace

TEST(FadeQuad, OpaqueCoversEverythingRestoresProjectionAndLeavesDepthAlone) {
    std::string error;
    ASSERT_TRUE(openTestGL(kW, kH, &error)) << error;
    glClearColor(0.2f, 0.1f, 0.7f, 1);
    // With the depth test on and GL_LESS, fragments at 0.25 or deeper would be rejected, so an
    // all-white frame shows that depth did not hold the quad back. The same 0.25 is then looked
    // for in the depth buffer.
    glClearDepth(0.25);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    oddMatrices();
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    drawFadeQuad(Vec3(1, 1, 1), 1.0f);

    const GlFrame f = GlFrame::grab(kW, kH);
    EXPECT_EQ(f.count([](const Rgb& p) { return !near(p, 255, 255, 255, 1); }), 0);
    std::vector<float> depth(size_t(kW) * kH);
    glReadPixels(0, 0, kW, kH, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    // ASSERT ends the test at the first wrong depth instead of reporting up to 76800 of them.
    for (float d : depth) ASSERT_NEAR(d, 0.25f, 1e-4f);

    GLfloat projectionAfter[16], modelviewAfter[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
    EXPECT_EQ(std::memcmp(projection, projectionAfter, sizeof projection), 0);
    EXPECT_TRUE(isIdentity(modelviewAfter));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    glDisable(GL_BLEND);
    glClearDepth(1.0);
}

TEST(FadeQuad, AlphaBlendsOverThePicture) {
    std::string error;
    ASSERT_TRUE(openTestGL(kW, kH, &error)) << error;
    const struct {
        float alpha;
        int grey;
    } cases[] = {{0.0f, 0}, {0.5f, 128}, {0.85f, 217}};
    // White over black leaves alpha * 255: 0.5 gives 127.5 and 0.85 gives 216.75, rounded in the
    // table.
    for (const auto& c : cases) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        oddMatrices();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawFadeQuad(Vec3(1, 1, 1), c.alpha);
        const GlFrame f = GlFrame::grab(kW, kH);
        const int grey = c.grey;
        EXPECT_EQ(f.count([grey](const Rgb& p) { return !near(p, grey, grey, grey, 2); }), 0) << c.alpha;
        glDisable(GL_BLEND);
    }
}

// The expected heights are width * 60 / 1024 with the fraction dropped: 800 gives 46.875, so 46,
// and 320 gives 18.75, so 18.
TEST(BitmapFont, HeightFollowsTheScreenWidth) {
    const struct {
        int width;
        int pixels;
    } cases[] = {{1024, 60}, {1280, 75}, {800, 46}, {320, 18}};
    for (const auto& c : cases) EXPECT_EQ(fontPixelHeight(c.width), c.pixels) << c.width;
}

TEST(BitmapFont, TextIsDrawnInTheCurrentColourAtTheGlyphHeight) {
    std::string error;
    ASSERT_TRUE(openTestGL(kW, kH, &error)) << error;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    buildFontsForWidth(1024);
    const int capsAt1024 = drawRedText("HIH");
    // Capitals stand about three quarters of the character height.
    EXPECT_GE(capsAt1024, 60 * 6 / 10);
    // For a character height of 60 the two bounds are 36 and 48 rows.
    EXPECT_LE(capsAt1024, 60 * 8 / 10);
    const int withDescender = drawRedText("Hg");
    EXPECT_GT(withDescender, capsAt1024) << "glyphs sit on a common baseline";

    buildFontsForWidth(1280);
    const int capsAt1280 = drawRedText("HIH");
    // Heights are whole rows, hence the tolerance: capitals of 45 rows at 1024 may be 54 to 58
    // rows at 1280.
    EXPECT_NEAR(double(capsAt1280) / capsAt1024, 75.0 / 60.0, 0.06);
    EXPECT_EQ(drawRedText(""), 0);
}
