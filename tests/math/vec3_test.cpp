/*
 * Checks vector arithmetic, rotation matrices and spherical directions against values worked out
 * by hand or, for rotations, by a separate matrix product in double. expectVec compares component
 * by component within a tolerance, and a tolerance of 0 demands exact equality. The last test
 * makes two draws itself, seeds again and lets randomOnSphere repeat them, so it depends on the
 * shared generator state and on the order of the draws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/mat3.h"
#include "math/random.h"
#include "math/truncated_pi.h"
#include "math/vec3.h"

namespace {
void expectVec(const Vec3& v, float x, float y, float z, float eps = 1e-6f) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

// Rx(a), Ry(b), Rz(c) as ordinary rotation matrices, multiplied out in double.
struct M {
    double a[3][3];
};
M mul(const M& p, const M& q) {
    // The sums build up with +=, so r has to start zeroed.
    M r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r.a[i][j] += p.a[i][k] * q.a[k][j];
    return r;
}
}  // namespace

TEST(Vec3, LengthAndNormalize) {
    Vec3 v(3, 4, 0);
    EXPECT_EQ(v.length(), 5.0);
    // normalize changes v itself and also returns the result, so both are checked: 3/5 = 0.6 and
    // 4/5 = 0.8.
    const Vec3 r = v.normalize();
    expectVec(v, 0.6f, 0.8f, 0);
    expectVec(r, 0.6f, 0.8f, 0);

    Vec3 zero;
    const Vec3 rz = zero.normalize();
    expectVec(rz, 0, 0, 0, 0);
    expectVec(zero, 0, 0, 0, 0);
    EXPECT_FALSE(std::isnan(rz.x));
}

TEST(Vec3, CrossIsRightHanded) {
    expectVec(Vec3(1, 0, 0).cross(Vec3(0, 1, 0)), 0, 0, 1);
    expectVec(Vec3(0, 1, 0).cross(Vec3(1, 0, 0)), 0, 0, -1);
}

TEST(Vec3, DivisionByZeroOrNegativeGivesZero) {
    expectVec(Vec3(2, 4, 6) / 2.0f, 1, 2, 3);
    expectVec(Vec3(2, 4, 6) / 0.0f, 0, 0, 0);
    expectVec(Vec3(2, 4, 6) / -2.0f, 0, 0, 0);
}

TEST(Vec3, InPlaceOperatorsReturnTheNewValue) {
    Vec3 a(1, 2, 3);
    expectVec(a += Vec3(1, 1, 1), 2, 3, 4);
    expectVec(a *= 2.0f, 4, 6, 8);
    expectVec(a, 4, 6, 8);
}

TEST(Mat3, RotationIsTheTransposeOfZYXComposition) {
    const float angles[][3] = {{0, 0, 0}, {0.3f, -1.2f, 2.5f}, {1, 2, 3}, {-0.25f, 6.1f, 0}};
    for (const auto& g : angles) {
        const double a = g[0], b = g[1], c = g[2];
        const M rx{{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}};
        const M ry{{{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}}};
        const M rz{{{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}}};
        const M composed = mul(rz, mul(ry, rx));
        Mat3 m;
        m.setRotation(g[0], g[1], g[2]);
        // m.m is read row by row, and entry (r, col) is held against (col, r) of the product Rz Ry
        // Rx.
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_NEAR(m.m[3 * r + col], composed.a[col][r], 1e-6) << r << "," << col;
    }
}

TEST(Mat3, ZRotationTurnsTheOtherWayAndScalingMatrix) {
    Mat3 identity;
    identity.setRotation(0, 0, 0);
    expectVec(Vec3(1, 2, 3) * identity, 1, 2, 3);

    const float c = 0.7f;
    Mat3 m;
    m.setRotation(0, 0, c);
    // Each result component combines one row of m with the vector, though the vector stands on the
    // left: (1, 0, 0) picks out the first column, cos c and -sin c.
    expectVec(Vec3(1, 0, 0) * m, std::cos(c), -std::sin(c), 0);

    // Just the diagonal is set, so a new Mat3 has to hold zeros elsewhere for this result.
    Mat3 s;
    s.m[0] = 0.9f;
    s.m[4] = 1.0f;
    s.m[8] = 0.95f;
    expectVec(Vec3(1, 1, 1) * s, 0.9f, 1.0f, 0.95f);
}

TEST(Spherical, PolesAndEquator) {
    for (float phi : {0.0f, 1.0f, 4.0f}) expectVec(fromSpherical(1, 0, phi), 0, 0, 1);
    expectVec(fromSpherical(2, 3.14159265f / 2, 0), 2, 0, 0, 1e-6f);
}

TEST(Spherical, RandomOnSphereDrawsPhiThenTheta) {
    seedRandom(12345);
    const double phi = frand() * kTruncatedTwoPi;
    const double theta = frand() * kTruncatedPi;
    const std::uint32_t after = randomState();
    const Vec3 expected = fromSpherical(7.5f, float(theta), float(phi));

    seedRandom(12345);
    const Vec3 v = randomOnSphere(7.5f);
    EXPECT_EQ(randomState(), after);
    expectVec(v, expected.x, expected.y, expected.z, 0);
    EXPECT_NEAR(v.length(), 7.5, 1e-5);
}
