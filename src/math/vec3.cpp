/*
 * Turns two frand() draws into a vector; separate statements fix their order.
 */
#include "math/vec3.h"

#include "math/random.h"
#include "math/truncated_pi.h"

Vec3 randomOnSphere(float r) {
    const float phi = float(frand() * kTruncatedTwoPi);
    const float theta = float(frand() * kTruncatedPi);
    return fromSpherical(r, theta, phi);
}
