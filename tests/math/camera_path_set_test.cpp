#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "math/camera_path_set.h"
#include "support/gl_frame.h"

namespace {
// Reads the eye position and viewing direction back out of the modelview matrix that apply() left.
struct LoadedView {
    Vec3 eye, forward, right;
};

LoadedView readModelview() {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // Column-major: rotation rows are (m0 m4 m8), (m1 m5 m9), (m2 m6 m10); translation (m12 m13 m14).
    const Vec3 r0(m[0], m[4], m[8]), r1(m[1], m[5], m[9]), r2(m[2], m[6], m[10]);
    const Vec3 tr(m[12], m[13], m[14]);
    LoadedView v;
    v.eye = Vec3(-(r0.x * tr.x + r1.x * tr.y + r2.x * tr.z), -(r0.y * tr.x + r1.y * tr.y + r2.y * tr.z),
                 -(r0.z * tr.x + r1.z * tr.y + r2.z * tr.z));
    v.forward = r2 * -1.0f;
    v.right = r0;
    return v;
}

void expectNear(const Vec3& a, const Vec3& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

Vec3 eyePoint(int i) { return Vec3(10.0f * float(i), 5.0f + float(i * i), -20.0f + 3.0f * float(i)); }
Vec3 targetPoint(int i) { return Vec3(float(i), -float(i), 2.0f); }

// Shot 0: 1000..3000 ms with five points; shot 1: the zero-length 2000..2000 with five points.
CameraPathSet makeSet() {
    CameraPathSet set(3);
    set.setShot(0, 5, 1000, 3000);
    set.setShot(1, 5, 2000, 2000);
    for (int shot = 0; shot < 2; ++shot)
        for (int i = 0; i < 5; ++i) {
            set.addEyePoint(shot, eyePoint(i));
            set.addTargetPoint(shot, targetPoint(i));
        }
    return set;
}
}  // namespace

TEST(CameraPathSet, TimeMapsOntoTheShotOnTheRealModelview) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    CameraPathSet set = makeSet();
    const struct {
        int shot, nowMs, point;
    } cases[] = {
        {0, 500, 1},  {0, 1000, 1}, {0, 2000, 2}, {0, 3000, 3}, {0, 5000, 3},  // E1 before, E3 at and after the end
        {1, 1999, 1}, {1, 2000, 1}, {1, 2001, 3},  // zero length: start view up to its start
    };
    glMatrixMode(GL_MODELVIEW);
    for (const auto& c : cases) {
        set.setNowMs(c.nowMs);
        glLoadMatrixf(std::array<GLfloat, 16>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 9, 9, 9, 1}.data());
        set.apply(c.shot);
        const LoadedView v = readModelview();
        expectNear(v.eye, eyePoint(c.point), 1e-3f, "eye");
        Vec3 toTarget = targetPoint(c.point) - eyePoint(c.point);
        expectNear(v.forward, toTarget.normalize(), 1e-5f, "forward");
        // Up is +y: the camera's right axis stays horizontal.
        EXPECT_NEAR(v.right.y, 0.0f, 1e-6f);
    }
}

TEST(CameraPathSet, ShotsThatDoNotExistTouchNothingOutsideTheSet) {
    std::string error;
    ASSERT_TRUE(openTestGL(320, 240, &error)) << error;
    CameraPathSet set = makeSet();
    set.setNowMs(2000);
    // Out-of-range calls are ignored; AddressSanitizer would catch any stray access.
    set.setShot(3, 5, 0, 1);
    set.setShot(-1, 5, 0, 1);
    set.addEyePoint(7, Vec3(1, 1, 1));
    set.addTargetPoint(-2, Vec3(1, 1, 1));
    set.addEyePoint(2, Vec3(1, 1, 1));  // never set
    for (int index : {-1, 2, 3, 1000}) {
        Vec3 eye, target;
        EXPECT_FALSE(set.view(index, &eye, &target)) << index;
        glLoadMatrixf(std::array<GLfloat, 16>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 9, 9, 9, 1}.data());
        set.apply(index);
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << index;
    }
    // Extra points beyond the shot's count leave its path as it was.
    Vec3 before, after, target;
    ASSERT_TRUE(set.view(0, &before, &target));
    set.addEyePoint(0, Vec3(1000, 1000, 1000));
    ASSERT_TRUE(set.view(0, &after, &target));
    expectNear(after, before, 0.0f, "eye after an extra point");
}

TEST(CameraPathSet, CaptureTimeTruncatesTheClockTimeTowardZero) {
    CameraPathSet set(1);
    const struct {
        float clockMs;
        int nowMs;
    } cases[] = {{1234.9f, 1234},           {-0.5f, 0},        {-1234.9f, -1234}, {0.0f, 0}, {1e12f, 2147483647},
                 {-1e12f, -2147483647 - 1}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        set.captureTime(c.clockMs);
        EXPECT_EQ(set.nowMs(), c.nowMs) << c.clockMs;
    }
}
