/*
 * Evaluates splines with known points and compares the results with values worked out by hand. The
 * curve runs from the second point to the second-to-last, with the outer two only shaping its
 * ends, so n points give n - 3 segments that share the range 0 to 1 equally.
 */
#include <gtest/gtest.h>

#include "math/catmull_rom_spline.h"

namespace {
void expectVec(const Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}
}  // namespace

TEST(CatmullRomSpline, FourPointsRunFromSecondToThird) {
    CatmullRomSpline s(4);
    for (int i = 0; i < 4; ++i) s.addPoint(Vec3(float(i), 0, 0));
    expectVec(s.evaluate(0), 1, 0, 0);
    expectVec(s.evaluate(1), 2, 0, 0);
    expectVec(s.evaluate(0.5f), 1.5f, 0, 0);
}

TEST(CatmullRomSpline, GeneralFourPointFormula) {
    const Vec3 a(0, 1, 2), b(3, -1, 0), c(4, 4, 1), d(-2, 0, 5);
    CatmullRomSpline s(4);
    for (const Vec3& p : {a, b, c, d}) s.addPoint(p);
    // The uniform Catmull-Rom polynomial written out at t = 0.5, so 0.25 is t squared and 0.125 is
    // t cubed.
    const Vec3 e = (b * 2.0f + (c - a) * 0.5f + (a * 2.0f - b * 5.0f + c * 4.0f - d) * 0.25f +
                    (b * 3.0f - a - c * 3.0f + d) * 0.125f) *
                   0.5f;
    expectVec(s.evaluate(0.5f), e.x, e.y, e.z);
}

TEST(CatmullRomSpline, SegmentBoundariesAndClamping) {
    CatmullRomSpline s(5);
    for (int i = 0; i < 5; ++i) s.addPoint(Vec3(float(i), 0, 0));
    // Five points make two segments: t = 0.25 is halfway through the first, giving 1.5, and 0.5 is
    // the joint at 2. Values outside 0 to 1 stop at the ends.
    const struct {
        float t, x;
    } cases[] = {{0, 1}, {0.25f, 1.5f}, {0.5f, 2}, {1, 3}, {-0.3f, 1}, {7, 3}, {0.999999f, 3}};
    for (const auto& c : cases) expectVec(s.evaluate(c.t), c.x, 0, 0);
    // NaN counts as the start of the curve.
    expectVec(s.evaluate(std::numeric_limits<float>::quiet_NaN()), 1, 0, 0);
}

TEST(CatmullRomSpline, EndOfCurveReadsNothingBeyondTheLastPoint) {
    // Under AddressSanitizer a read past the array would fail this test.
    for (int n = 4; n <= 17; ++n) {
        CatmullRomSpline s(n);
        for (int i = 0; i < n; ++i) s.addPoint(Vec3(float(i), float(i * i), 0));
        // At t = 1 the curve must land on point n - 2; for n = 4 that is (2, 4, 0).
        expectVec(s.evaluate(1), float(n - 2), float((n - 2) * (n - 2)), 0);
    }
}

TEST(CatmullRomSpline, CapacityRules) {
    CatmullRomSpline tooSmall(3);
    // Fewer than four points cannot form a segment, so the capacity becomes 0, added points are
    // ignored and the result is zero.
    EXPECT_EQ(tooSmall.capacity(), 0);
    tooSmall.addPoint(Vec3(1, 1, 1));
    EXPECT_EQ(tooSmall.count(), 0);
    expectVec(tooSmall.evaluate(0.5f), 0, 0, 0);

    CatmullRomSpline full(4);
    for (int i = 0; i < 4; ++i) full.addPoint(Vec3(float(i), 0, 0));
    // A point beyond the capacity is dropped and does not replace the last one.
    full.addPoint(Vec3(99, 99, 99));
    EXPECT_EQ(full.count(), 4);
    expectVec(full.point(3), 3, 0, 0);

    // Points not yet added are zero.
    CatmullRomSpline partial(4);
    partial.addPoint(Vec3(5, 5, 5));
    // t = 0 gives the second point, which has not been added here.
    expectVec(partial.evaluate(0), 0, 0, 0);
}
