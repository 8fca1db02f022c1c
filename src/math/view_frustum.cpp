#include "math/view_frustum.h"

#include <cmath>

namespace {
// Relative and absolute slack added to a sphere's radius: far more than float rounding in the
// driver's transform, far less than a box.
constexpr double kRelativeMargin = 0.001;
constexpr double kAbsoluteMargin = 0.01;
}  // namespace

ViewFrustum ViewFrustum::fromMatrices(const float projection[16], const float modelview[16]) {
    // clip = projection * modelview; element (row, column) of a column-major matrix is m[column * 4 + row].
    double clip[4][4];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += double(projection[k * 4 + row]) * double(modelview[col * 4 + k]);
            clip[row][col] = sum;
        }
    ViewFrustum f;
    // Inside: -w <= x, y, z <= w, i.e. w + c >= 0 and w - c >= 0 for each of x, y, z.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            double* plane = f.planes_[axis * 2 + side];
            const double sign = side == 0 ? 1.0 : -1.0;
            for (int col = 0; col < 4; ++col) plane[col] = clip[3][col] + sign * clip[axis][col];
            f.normLength_[axis * 2 + side] = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        }
    return f;
}

bool ViewFrustum::sphereOutside(const Vec3& centre, float radius) const {
    const double x = centre.x, y = centre.y, z = centre.z;
    const double reach =
        double(radius) * (1.0 + kRelativeMargin) + kRelativeMargin * std::sqrt(x * x + y * y + z * z) + kAbsoluteMargin;
    for (int i = 0; i < 6; ++i) {
        const double* p = planes_[i];
        const double distance = p[0] * x + p[1] * y + p[2] * z + p[3];
        if (distance < -reach * normLength_[i]) return true;
    }
    return false;
}

BoundingSphere boundingSphere(const Vec3* points, int count) {
    BoundingSphere s;
    if (count <= 0) return s;
    double cx = 0, cy = 0, cz = 0;
    for (int i = 0; i < count; ++i) {
        cx += points[i].x;
        cy += points[i].y;
        cz += points[i].z;
    }
    s.centre = Vec3(float(cx / count), float(cy / count), float(cz / count));
    double r2 = 0;
    for (int i = 0; i < count; ++i) {
        const double dx = double(points[i].x) - s.centre.x, dy = double(points[i].y) - s.centre.y,
                     dz = double(points[i].z) - s.centre.z;
        const double d2 = dx * dx + dy * dy + dz * dz;
        if (d2 > r2) r2 = d2;
    }
    // Rounded up, so the float radius still holds every point.
    s.radius = float(std::sqrt(r2)) * (1.0f + 1e-6f) + 1e-6f;
    return s;
}
