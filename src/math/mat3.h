#pragma once
// Row-major 3x3 float matrix: row r, column c is m[3r + c].
#include <cmath>

#include "math/vec3.h"

struct Mat3 {
    float m[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};

    Mat3() = default;
    Mat3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8} {}

    // The transpose of Rz(c)·Ry(b)·Rx(a). Applied as v * M it turns v by the inverse of that
    // rotation; the strands' shapes depend on both the argument order and the transposition.
    Mat3 setRotation(float a, float b, float c) {
        const float sa = float(std::sin(double(a))), ca = float(std::cos(double(a)));
        const float sb = float(std::sin(double(b))), cb = float(std::cos(double(b)));
        const float sc = float(std::sin(double(c))), cc = float(std::cos(double(c)));
        m[0] = cc * cb;
        m[1] = sc * cb;
        m[2] = -sb;
        m[3] = cc * sb * sa - sc * ca;
        m[4] = sc * sb * sa + cc * ca;
        m[5] = cb * sa;
        m[6] = cc * sb * ca + sc * sa;
        m[7] = sc * sb * ca - cc * sa;
        m[8] = cb * ca;
        return *this;
    }
};

// The matrix times v as a column vector.
inline Vec3 operator*(const Vec3& v, const Mat3& mat) {
    const float* m = mat.m;
    return Vec3(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                m[6] * v.x + m[7] * v.y + m[8] * v.z);
}
