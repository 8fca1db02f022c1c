#include "math/vec3.h"

#include "math/random.h"

Vec3 randomOnSphere(float r) {
    const float phi = float(frand() * 6.283184f);
    const float theta = float(frand() * 3.141592f);
    return fromSpherical(r, theta, phi);
}
