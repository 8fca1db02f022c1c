#pragma once
// Three floats used as a point, a direction or an RGB colour. Laid out contiguously so that
// &v.x can go straight to glVertex3fv / glNormal3fv.
#include <cmath>

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // Squares summed and the root taken in double: callers compare it against exact zero.
    double length() const { return std::sqrt(double(x) * x + double(y) * y + double(z) * z); }

    // A zero vector stays zero instead of turning into NaN.
    Vec3 normalize() {
        const double l = length();
        if (l == 0.0) return Vec3();
        x = float(x / l);
        y = float(y / l);
        z = float(z / l);
        return *this;
    }

    Vec3 cross(const Vec3& b) const { return Vec3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x); }

    Vec3 operator+=(const Vec3& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vec3 operator*=(const float& s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
};

static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 must stay three packed floats");

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vec3 operator*(const Vec3& a, const float& s) { return Vec3(a.x * s, a.y * s, a.z * s); }

// Division by zero or by a negative number gives the zero vector.
inline Vec3 operator/(const Vec3& a, const float& s) {
    if (s > 0.0f) return Vec3(a.x / s, a.y / s, a.z / s);
    return Vec3();
}

// theta is measured from +z, phi about z from +x. Trigonometry in double, components rounded to float.
inline Vec3 fromSpherical(float r, float theta, float phi) {
    const double st = std::sin(double(theta));
    return Vec3(float(r * st * std::cos(double(phi))), float(r * st * std::sin(double(phi))),
                float(r * std::cos(double(theta))));
}

// A vector of length r in a random direction; draws phi then theta from frand. The angles are
// uniform, so directions bunch up towards the poles — the demo's look depends on that.
Vec3 randomOnSphere(float r);
