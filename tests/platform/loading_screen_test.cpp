/*
 * Renders loading frames at 320 x 240 and checks them by the grey of single pixels, of the fill
 * row and of short column spans. Each test opens the GL context, passes renderLoadingFrame a
 * progress and the shared clearColour array, and then grabs the frame. The last test compares the
 * GL state before and after the call instead of looking at pixels.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/loading_screen.h"
#include "support/gl_frame.h"

namespace {

// The 800 x 600 canvas at 320 x 240: 0.4 pixel per unit. The fill lies on rows 119..120, from
// x = 120 to 120 + 80 × progress; the outline's top edge is near row 117, its bottom near row 122.
constexpr int kW = 320;
constexpr int kH = 240;
constexpr int kFillRow = 120;

// Scans the whole width of the row, not just the bar, so anything else of that grey is counted
// too, such as the outline's ends once they have faded to the same black as the fill.
int fillPixels(const GlFrame& f, int grey) {
    int n = 0;
    for (int x = 0; x < kW; ++x)
        if (near(f.at(x, kFillRow), grey, grey, grey, 2)) ++n;
    return n;
}

// Both end rows are included, and one match is enough, so the outline may land on any row of the
// span.
bool columnHas(const GlFrame& f, int x, int fromRow, int toRow, int grey) {
    for (int y = fromRow; y <= toRow; ++y)
        if (near(f.at(x, y), grey, grey, grey, 2)) return true;
    return false;
}

// Keeps its value from one test to the next, so a test that looks at the background sets it first.
float clearColour[4] = {0, 0, 0, 0};

void setClearColour(float r, float g, float b) {
    clearColour[0] = r;
    clearColour[1] = g;
    clearColour[2] = b;
    clearColour[3] = 0.0f;
}

}  // namespace

TEST(LoadingScreen, FirstFrameIsBlackWithOnlyTheGreyOutline) {
    std::string error;
    ASSERT_TRUE(openTestGL(kW, kH, &error)) << error;
    setClearColour(0, 0, 0);  // as at start-up, before the run set-up makes it white
    renderLoadingFrame(0.0f, clearColour);
    const GlFrame f = GlFrame::grab(kW, kH);
    EXPECT_TRUE(near(f.at(2, 2), 0, 0, 0));
    EXPECT_TRUE(near(f.at(160, 200), 0, 0, 0));
    EXPECT_TRUE(columnHas(f, 160, 114, 119, 153)) << "top edge of the 0.6 outline";
    EXPECT_TRUE(columnHas(f, 160, 120, 126, 153)) << "bottom edge of the 0.6 outline";
    // The full fill grey is 0.3, which is 76.5 of 255, so the values on both sides of it are
    // looked for.
    EXPECT_EQ(fillPixels(f, 76) + fillPixels(f, 77), 0) << "no fill at progress 0";
    // Everything is black but the outline.
    EXPECT_EQ(f.count([](const Rgb& p) { return !near(p, 0, 0, 0) && !near(p, 153, 153, 153); }), 0);
}

TEST(LoadingScreen, LaterFramesAreWhiteAndTheFillGrowsWithProgress) {
    std::string error;
    ASSERT_TRUE(openTestGL(kW, kH, &error)) << error;
    setClearColour(1, 1, 1);
    const float progress[] = {0.05f, 0.2f, 0.5f};
    int previous = 0;
    for (float p : progress) {
        renderLoadingFrame(p, clearColour);
        const GlFrame f = GlFrame::grab(kW, kH);
        EXPECT_TRUE(near(f.at(2, 2), 255, 255, 255)) << p;
        EXPECT_TRUE(columnHas(f, 200, 114, 119, 153)) << p;
        const int fill = fillPixels(f, 77);
        // The three steps should give about 4, 16 and 40 pixels.
        EXPECT_NEAR(fill, 80.0f * p, 1.5f) << p;
        EXPECT_GT(fill, previous) << p;
        previous = fill;
        EXPECT_TRUE(near(f.at(121, kFillRow), 77, 77, 77, 2)) << "the fill starts at the bar's left end";
    }
}

TEST(LoadingScreen, BarFadesToBlackOverTheLastTenth) {
    std::string error;
    ASSERT_TRUE(openTestGL(kW, kH, &error)) << error;
    setClearColour(1, 1, 1);
    renderLoadingFrame(0.95f, clearColour);  // fade 0.5: outline 0.3, fill 0.15
    GlFrame f = GlFrame::grab(kW, kH);
    // 0.95 of the 80-pixel bar is 76 pixels, and a fill of 0.15 is 38 of 255.
    EXPECT_NEAR(fillPixels(f, 38), 76, 1.5);
    EXPECT_TRUE(columnHas(f, 160, 114, 119, 77));

    renderLoadingFrame(1.0f, clearColour);
    f = GlFrame::grab(kW, kH);
    // The 80 pixels of fill and one of outline at each end make 82; the white background adds
    // none.
    EXPECT_NEAR(fillPixels(f, 0), 82, 1.5) << "full-length fill and the outline's ends, practically black";
    EXPECT_TRUE(near(f.at(2, 2), 255, 255, 255));
}

TEST(LoadingScreen, LeavesMatricesColourAndTexturingAsPromised) {
    std::string error;
    ASSERT_TRUE(openTestGL(kW, kH, &error)) << error;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // Texturing goes in disabled and the colour is not white, so finding the opposite afterwards
    // shows that the call set both.
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.2f, 0.4f, 0.6f);

    renderLoadingFrame(0.5f, clearColour);

    GLfloat projectionAfter[16], modelviewAfter[16], colour[4];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(std::memcmp(projection, projectionAfter, sizeof projection), 0);
    EXPECT_EQ(std::memcmp(modelview, modelviewAfter, sizeof modelview), 0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 1.0f);
    EXPECT_FLOAT_EQ(colour[2], 1.0f);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}
