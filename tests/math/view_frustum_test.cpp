/*
 * Builds a view from a projection and a modelview matrix and checks which spheres it reports as
 * outside, with cases placed close to either side of its planes. A second test checks that a
 * bounding sphere is centred on its points and reaches all of them. Both matrices are
 * column-major, and the spheres are given in world coordinates.
 */
#include "math/view_frustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// gluPerspective(45, 4/3, 0.01, 1000) as OpenGL stores it, column-major.
void perspective(float m[16]) {
    const double n = 0.01, f = 1000.0, top = n * std::tan(22.5 * M_PI / 180.0), right = top * 4.0 / 3.0;
    for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    m[0] = float(n / right);
    m[5] = float(n / top);
    m[10] = float(-(f + n) / (f - n));
    m[11] = -1.0f;
    m[14] = float(-2.0 * f * n / (f - n));
}

void translation(float m[16], float x, float y, float z) {
    // Indices 0, 5, 10 and 15 are the diagonal; in column-major order the fourth column, which
    // moves points, starts at 12.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    m[12] = x;
    m[13] = y;
    m[14] = z;
}
}  // namespace

TEST(ViewFrustum, OnlySpheresWhollyOutsideAPlaneAreOutside) {
    float projection[16], modelview[16];
    perspective(projection);
    translation(modelview, 0.0f, 0.0f, -50.0f);  // the eye at z = 50 looking down -z
    const ViewFrustum view = ViewFrustum::fromMatrices(projection, modelview);
    // The right edge at eye distance 10 lies at x = 10 tan(22.5°) 4/3 = 5.523; the plane leans 28.9°,
    // so a centre dx beyond the edge lies dx cos(28.9°) = 0.875 dx from the plane.
    const double edge = 10.0 * std::tan(22.5 * M_PI / 180.0) * 4.0 / 3.0;
    // With radius 1, a centre 1.1 past the right edge is 0.96 from the plane and still reaches in,
    // while 1.3 past it is 1.14 away and clear. The far plane lies at z = 50 - 1000 = -950.
    const struct {
        const char* what;
        Vec3 centre;
        float radius;
        bool outside;
    } cases[] = {
        {"in the middle", Vec3(0, 0, 40), 1.0f, false},
        {"behind the eye", Vec3(0, 0, 55), 1.0f, true},
        {"around the eye", Vec3(0, 0, 50.5f), 1.0f, false},
        {"far to the right", Vec3(100, 0, 40), 1.0f, true},
        {"just touching the right edge", Vec3(float(edge + 1.1), 0, 40), 1.0f, false},
        {"clear of the right edge", Vec3(float(edge + 1.3), 0, 40), 1.0f, true},
        {"below", Vec3(0, -50, 40), 1.0f, true},
        {"beyond the far plane", Vec3(0, 0, -953), 1.0f, true},
        {"reaching back over the far plane", Vec3(0, 0, -950.5f), 1.0f, false},
        {"a big sphere around everything", Vec3(0, 0, 0), 5000.0f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(view.sphereOutside(c.centre, c.radius), c.outside) << c.what;
}

TEST(ViewFrustum, BoundingSphereHoldsEveryPoint) {
    Vec3 corners[8];
    // The three bits of i choose the corners of a box: x is 0 or 1, y is 0 or 3, z is 7 or 8.
    for (int i = 0; i < 8; ++i) corners[i] = Vec3(float(i & 1), float((i >> 1) & 1) * 3.0f, float((i >> 2) & 1) + 7.0f);
    const BoundingSphere s = boundingSphere(corners, 8);
    EXPECT_NEAR(s.centre.x, 0.5f, 1e-6);
    EXPECT_NEAR(s.centre.y, 1.5f, 1e-6);
    EXPECT_NEAR(s.centre.z, 7.5f, 1e-6);
    // There is no tolerance here: a radius rounded below the farthest corner's distance would
    // fail.
    for (const Vec3& c : corners) EXPECT_LE((c - s.centre).length(), double(s.radius));
    EXPECT_EQ(boundingSphere(corners, 0).radius, 0.0f);
}
