/*
 * Collects control points up to a fixed capacity and blends four neighbouring ones with a cubic to
 * get a position. Segments are counted from the capacity, not from the points added so far.
 */
#include "math/catmull_rom_spline.h"

#include <cmath>

CatmullRomSpline::CatmullRomSpline(int pointCount) {
    if (pointCount < 4) return;
    capacity_ = pointCount;
    points_.reset(new Vec3[pointCount]);
}

void CatmullRomSpline::addPoint(Vec3 p) {
    if (count_ < capacity_) points_[count_++] = p;
}

Vec3 CatmullRomSpline::evaluate(float t) const {
    if (capacity_ == 0) return Vec3();
    if (t > 1.0f) t = 1.0f;
    if (!(t >= 0.0f)) t = 0.0f;  // also catches NaN

    // Six points make 3 segments: t = 0.5 gives c = 1.5, so i = 1 and lt = 0.5, halfway along the
    // segment from points_[2] to points_[3].
    const int segments = capacity_ - 3;
    const float c = t * float(segments);
    const int i = int(std::floor(c));
    // Only t = 1 lands here; reading points[i + 3] would run past the end.
    if (i >= segments) return points_[segments + 1];

    const float lt = c - float(i);
    const float lt2 = lt * lt;
    const float lt3 = lt2 * lt;
    const Vec3& p0 = points_[i];
    const Vec3& p1 = points_[i + 1];
    const Vec3& p2 = points_[i + 2];
    const Vec3& p3 = points_[i + 3];
    const Vec3 sum = p1 * 2.0f + (p2 - p0) * lt + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * lt2 +
                     (p1 * 3.0f - p0 - p2 * 3.0f + p3) * lt3;
    return sum * 0.5f;
}
