#pragma once
// The six planes of a perspective view, for skipping geometry that lies wholly outside it. OpenGL
// clips every primitive against these same planes, so a primitive whose corners all lie outside one
// of them leaves no pixel: skipping it changes nothing in the picture.
#include "math/vec3.h"

class ViewFrustum {
public:
    // From OpenGL's column-major projection and modelview matrices: the planes in the coordinates the
    // modelview takes in.
    static ViewFrustum fromMatrices(const float projection[16], const float modelview[16]);

    // True only when the sphere lies wholly outside one plane, with a margin that covers the rounding
    // of the driver's own transform: a sphere that might touch the view is never reported outside.
    bool sphereOutside(const Vec3& centre, float radius) const;

private:
    double planes_[6][4] = {};  // a, b, c, d with a*x + b*y + c*z + d >= 0 inside
    double normLength_[6] = {};
};

// The smallest sphere about the centre of the given points that holds them all.
struct BoundingSphere {
    Vec3 centre;
    float radius = 0.0f;
};
BoundingSphere boundingSphere(const Vec3* points, int count);
