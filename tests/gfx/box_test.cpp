/*
 * Draws single quads and whole boxes in OpenGL feedback mode and checks what reaches the
 * rasteriser: which faces, with what alpha, as polygons or as line loops. What feedback does not
 * carry, the current normal and the blend switch, is read back from GL state after the draw. Every
 * test that draws must open the GL context first; its 320x240 size fixes the window coordinates
 * expected below.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <set>

#include "gfx/box.h"
#include "support/gl_feedback.h"
#include "support/gl_frame.h"

namespace {
// Distinct reds tell the six quads apart in the feedback stream: lid 0.1, faces 0.2 .. 0.6.
const Vec3 kColours[6] = {{0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}, {0.4f, 0, 0}, {0.5f, 0, 0}, {0.6f, 0, 0}};

// A start ring and a smaller, shifted end ring, so that no face is edge-on in the identity view.
void makeTestBox(Box& box, bool outline = false) {
    // Corners 0..3 form the start ring and k + 4 is the end-ring partner of k: corner 0 at (-0.5,
    // -0.5, 0) gives corner 4 at (-0.15, -0.05, 0.5).
    const Vec3 start[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    for (int k = 0; k < 4; ++k) {
        box.corners[k] = start[k];
        box.corners[k + 4] = Vec3(start[k].x * 0.5f + 0.1f, start[k].y * 0.5f + 0.2f, 0.5f);
    }
    box.makeQuads(kColours, outline);
}

struct Drawn {
    std::set<int> quads;  // index into kColours of every quad that reached the rasteriser
    std::set<float> alphas;
    bool blend = false;
};

// Runs one draw in feedback mode and reduces its vertices to sets, so clipping or splitting a quad
// into several polygons does not change the result. The blend flag is read after the draw and so
// shows the state the draw left behind.
Drawn capture(const std::function<void()>& draw) {
    Drawn d;
    for (const auto& p : captureFeedback(draw))
        for (const auto& v : p.vertices) {
            // Undoes kColours: red 0.1 gives 0 (the lid) and 0.6 gives 5. Adding 0.5 rounds to
            // nearest, so a red slightly under its nominal value does not fall to the index below.
            d.quads.insert(int(v.r * 10.0f + 0.5f) - 1);
            d.alphas.insert(v.a);
        }
    d.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
    return d;
}
}  // namespace

TEST(Quad, NormalComesFromTheFirstThreeCorners) {
    Vec3 a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0), e(2, 0, 0);
    const struct {
        Quad quad;
        Vec3 normal;
    } cases[] = {
        {Quad(&a, &b, &c, &d, Vec3()), Vec3(0, 0, 1)},
        {Quad(&d, &c, &b, &a, Vec3()), Vec3(0, 0, -1)},
        {Quad(&a, &b, &e, &d, Vec3()), Vec3(0, 0, 0)},  // first three corners on a line
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.quad.normal.x, c.normal.x);
        EXPECT_FLOAT_EQ(c.quad.normal.y, c.normal.y);
        EXPECT_FLOAT_EQ(c.quad.normal.z, c.normal.z);
    }
    // Fixed at construction: moving a corner later does not change it.
    Quad q(&a, &b, &c, &d, Vec3());
    // The quad points at c, so its corner does move. A normal worked out again from a, b and the
    // new c would have z = 0, which is how the check tells the two apart.
    c = Vec3(1, 0, 1);
    EXPECT_FLOAT_EQ(q.normal.z, 1.0f);
}

TEST(Quad, FilledQuadSendsItsNormalAndOutlineSendsNone) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    Vec3 a(0, 0, 0), b(0.5f, 0, 0), c(0.5f, 0.5f, 0), d(0, 0.5f, 0);
    Quad q(&d, &c, &b, &a, Vec3(0.25f, 0.5f, 0.75f));
    GLfloat normal[3];

    // A marker no quad would set: if the current normal still reads 7 after a draw, that draw sent
    // no normal.
    glNormal3f(7, 7, 7);
    const auto filled = captureFeedback([&] { q.draw(0.5f); });
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    // The corners run d, c, b, a, so the normal points down -z. Its length is 1 although the sides
    // are only 0.5 long.
    EXPECT_FLOAT_EQ(normal[2], -1.0f);
    ASSERT_GT(countPolygons(filled), 0);
    for (const auto& p : filled)
        for (const auto& v : p.vertices) {
            EXPECT_FLOAT_EQ(v.r, 0.25f);
            EXPECT_FLOAT_EQ(v.b, 0.75f);
            EXPECT_FLOAT_EQ(v.a, 0.5f);
        }

    q.outline = true;
    glNormal3f(7, 7, 7);
    const auto loop = captureFeedback([&] { q.draw(1.0f); });
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_FLOAT_EQ(normal[0], 7.0f);
    // A closed loop through the four corners: four segments, each starting where the last ended.
    ASSERT_EQ(loop.size(), 4u);
    EXPECT_EQ(countPolygons(loop), 0);
    // The modulo compares the last segment's end with the first one's start, which is what proves
    // the loop closed.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(loop[i].vertices[1].x, loop[(i + 1) % 4].vertices[0].x);
        EXPECT_FLOAT_EQ(loop[i].vertices[1].y, loop[(i + 1) % 4].vertices[0].y);
    }
    // d is drawn first: window (160, 180) for (0, 0.5) in a 320x240 viewport.
    EXPECT_FLOAT_EQ(loop[0].vertices[0].x, 160.0f);
    EXPECT_FLOAT_EQ(loop[0].vertices[0].y, 180.0f);
}

TEST(Box, MakeQuadsUsesTheFixedCornerOrder) {
    Box box;
    makeTestBox(box);
    // The first two rows are the start ring (lid) and the end ring; each of the other four joins
    // one start edge to the end edge across from it, such as 0-1 to 4-5.
    const int order[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 4, 5, 1}, {3, 7, 6, 2}, {1, 5, 6, 2}, {0, 4, 7, 3}};
    const Quad* quads[6] = {box.lid.get(),      box.faces[0].get(), box.faces[1].get(),
                            box.faces[2].get(), box.faces[3].get(), box.faces[4].get()};
    for (int q = 0; q < 6; ++q) {
        // Compares addresses, not positions: the quads must refer to the box's own corners.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(quads[q]->corners[k], &box.corners[order[q][k]]) << q << k;
        EXPECT_FLOAT_EQ(quads[q]->colour.x, kColours[q].x);
        EXPECT_FALSE(quads[q]->outline);
    }
}

TEST(Box, DrawFadesInWithFixedCutOffs) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    Box box;
    makeTestBox(box);
    box.fadeStart = 0.0f;
    box.fadeEnd = 1.0f;  // alpha equals t
    const std::set<int> fiveFaces = {1, 2, 3, 4, 5};
    // The values bracket two cut-offs. Between 0.000005 and 0.00002 the box begins to be drawn;
    // between 0.99985 and 0.99995 blending goes off because the box counts as opaque.
    const struct {
        float t;
        bool blend;
        bool drawn;
    } cases[] = {
        {-1.0f, true, false},    {0.0f, true, false}, {0.000005f, true, false},
        {0.00002f, true, true},  {0.5f, true, true},  {0.99985f, true, true},
        {0.99995f, false, true}, {1.0f, false, true}, {3.0f, false, true},
    };
    for (const auto& c : cases) {
        // Start from the opposite blend state: the box must set it even when it draws nothing.
        if (c.blend)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        const Drawn d = capture([&] { box.draw(c.t); });
        EXPECT_EQ(d.blend, c.blend) << c.t;
        if (!c.drawn) {
            EXPECT_TRUE(d.quads.empty()) << c.t;
            continue;
        }
        EXPECT_EQ(d.quads, fiveFaces) << c.t;  // never the lid
        ASSERT_EQ(d.alphas.size(), 1u);
        // Alpha is capped at 1 (t = 3 gives 1) but not rounded up at the opaque cut-off: 0.99995
        // is still sent as it is.
        EXPECT_NEAR(*d.alphas.begin(), c.t < 1.0f ? c.t : 1.0f, 1e-6f) << c.t;
    }
}

TEST(Box, DrawOffsetDrawsTheLidUnlessJoined) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    Box box;
    makeTestBox(box);
    const std::set<int> all = {0, 1, 2, 3, 4, 5}, fiveFaces = {1, 2, 3, 4, 5}, none = {};
    // Unlike draw, drawOffset leaves blending on at alpha 1, and off when alpha is too small to
    // draw anything.
    const struct {
        float alpha;
        bool joined;
        std::set<int> quads;
        bool blendAfter;
    } cases[] = {
        {0.0f, false, none, false},    {0.00001f, false, none, false}, {0.5f, false, all, true},
        {0.5f, true, fiveFaces, true}, {1.0f, false, all, true},
    };
    for (const auto& c : cases) {
        box.joined = c.joined;
        // Blending starts on, so a false blendAfter can only come from drawOffset switching it
        // off.
        glEnable(GL_BLEND);
        const Drawn d = capture([&] { box.drawOffset(c.alpha, Vec3()); });
        EXPECT_EQ(d.quads, c.quads) << c.alpha << c.joined;
        EXPECT_EQ(d.blend, c.blendAfter) << c.alpha << c.joined;
    }
}

TEST(Box, DrawOffsetMovesEveryCornerAndKeepsTheBox) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    Box box;
    makeTestBox(box, true);  // outlines: one segment per edge, easy to compare
    const auto still = captureFeedback([&] { box.drawOffset(1.0f, Vec3()); });
    // Under the identity view one unit is 160 pixels across and 120 up, so the offset (0.25, -0.5)
    // moves each vertex by 40 and -60 pixels.
    const auto moved = captureFeedback([&] { box.drawOffset(1.0f, Vec3(0.25f, -0.5f, 0)); });
    ASSERT_EQ(still.size(), 24u);  // six loops of four
    ASSERT_EQ(moved.size(), still.size());
    for (size_t i = 0; i < still.size(); ++i)
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(moved[i].vertices[k].x - still[i].vertices[k].x, 40.0f, 1e-3f);
            EXPECT_NEAR(moved[i].vertices[k].y - still[i].vertices[k].y, -60.0f, 1e-3f);
        }
    // The offset applies to that one draw only and must not be left in the stored corners, or
    // repeated draws would drift.
    EXPECT_FLOAT_EQ(box.corners[0].x, -0.5f);
}
