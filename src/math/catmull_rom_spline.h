#pragma once
// Uniform Catmull-Rom curve through a fixed number of control points, evaluated over t in [0, 1].
// The first and last points only steer: the curve runs from points[1] to points[capacity - 2].
#include <memory>

#include "math/vec3.h"

class CatmullRomSpline {
public:
    // Fewer than 4 points cannot make a segment: such a spline has no storage and capacity 0.
    explicit CatmullRomSpline(int pointCount);
    CatmullRomSpline(const CatmullRomSpline&) = delete;
    CatmullRomSpline& operator=(const CatmullRomSpline&) = delete;

    // Points beyond the capacity are dropped.
    void addPoint(Vec3 p);

    // Reads all capacity points; those not added yet are zero. A spline of capacity 0 gives (0, 0, 0).
    Vec3 evaluate(float t) const;

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    const Vec3& point(int i) const { return points_[i]; }

private:
    std::unique_ptr<Vec3[]> points_;
    int count_ = 0;
    int capacity_ = 0;
};
