// The camera shots of both effects. Every draw happens in the order written: the order is part of
// what a seed replays.
#include <cmath>

#include "math/camera_path_set.h"  // Required for: CameraPathSet
#include "math/random.h"           // Required for: frand, randInt
#include "math/truncated_pi.h"     // Required for: kTruncatedPi, kTruncatedTwoPi
#include "shell/run_plan_draws.h"

namespace {
// Each drawn value is worked out in double and rounded once where it is stored.
double draw() { return frand(); }

float lerp(float a, float b, float s) { return a * (1.0f - s) + b * s; }
Vec3 lerp(const Vec3& a, const Vec3& b, float s) { return a * (1.0f - s) + b * s; }

void append(CameraPathSet& rig, int index, const Vec3& eye, const Vec3& target) {
    rig.addEyePoint(index, eye);
    rig.addTargetPoint(index, target);
}

// Effect two, first layout: the eye spirals outwards over a sphere while the target wanders near the
// middle.
void sphericalDrift(CameraPathSet& rig, int index, int points) {
    float radius = draw() * 40 + 140;
    float theta = draw() * 6;
    float phi = draw() * 5;
    const float radiusStep = draw() * 5 + 4;
    const float thetaStep = (draw() - 0.5f) * 0.7f;
    const float phiStep = (draw() - 0.5f) * 1.2f;
    for (int k = 0; k < points; ++k) {
        const Vec3 eye = fromSpherical(radius, theta, phi);
        const Vec3 target = randomOnSphere(draw() * 15);
        append(rig, index, eye, target);
        radius += radiusStep;
        theta += thetaStep;
        phi += phiStep;
    }
}

// Effect two, second layout: the eye circles the vertical axis, widening, looking at mid-height.
void orbit(CameraPathSet& rig, int index, int points, float height) {
    float phi = draw() * kTruncatedTwoPi;
    const float innerRadius = draw() * 50 + 100;
    const float outerRadius = (draw() * 0.57f + 1.1f) * innerRadius;
    const float spread = draw() * 3.1f + 1.9f;
    const float phiStep = (draw() - 0.5f) * spread;
    for (int k = 0; k < points; ++k) {
        const float s = float(k) / float(points);
        const float r = lerp(innerRadius, outerRadius, s);
        const float c = float(std::cos(double(phi))), sn = float(std::sin(double(phi)));
        const Vec3 eye(c * r, (draw() + 0.5f) * height / 2, sn * r);
        const Vec3 target(c * r * 0.3f, height / 2, sn * r * 0.3f);
        append(rig, index, eye, target);
        phi += (draw() * 0.3f + 0.6f) * phiStep;
    }
}

// Effect one, first layout: the eye hops between two radii while its direction drifts; it looks at a
// point part of the way in towards the origin.
void sphereWander(CameraPathSet& rig, int index, int points) {
    const float radiusA = draw() * 90 + 120;
    const float radiusB = draw() * 90 + 120;
    const float scale = draw() * 0.1f + 0.2f;
    const float step = draw() * 0.5f + 0.3f;
    float theta = draw() * kTruncatedPi;
    float phi = draw() * kTruncatedTwoPi;
    for (int k = 0; k < points; ++k) {
        const float u = draw();
        const Vec3 eye = fromSpherical(lerp(radiusB, radiusA, u), theta, phi);
        append(rig, index, eye, eye * scale);
        theta += draw() * step;
        phi += 2 * draw() * step;
    }
}

// Effect one, second layout: a crane rising in a fixed column while the target climbs the axis.
void crane(CameraPathSet& rig, int index, int points, float height) {
    const float x = draw() * 90 + 20;
    const float z = draw() * 90 + 60;
    for (int k = 0; k < points; ++k) {
        const float s = 0.1f * float(k);
        const Vec3 low(x, 4, z);
        const Vec3 high(x, (draw() - 0.5f) * 30 + height, z);
        const Vec3 targetLow(0, draw() * 16, 0);
        const Vec3 targetHigh(0, (draw() * 0.1f + 0.8f) * height, 0);
        const Vec3 eye = lerp(low, high, s) + randomOnSphere(draw() * 5);
        const Vec3 target = lerp(targetLow, targetHigh, s) + randomOnSphere(draw() * 2);
        append(rig, index, eye, target);
    }
}
}  // namespace

void fillCameraShots(CameraPathSet& rig) {
    const float height = RunPlan.structureHeight;
    const TimeWindow& two = RunPlan.effectWindow[1];
    for (int index = RunPlan.shotsTwoFirst; index < RunPlan.shotsTwoFirst + RunPlan.shotsTwoCount; ++index) {
        const int points = randInt(4) + 7;
        rig.setShot(index, points, two.startMs, two.endMs);
        if (RunPlan.layoutVariant) {
            sphericalDrift(rig, index, points);
        } else {
            orbit(rig, index, points, height);
        }
    }

    RunPlan.shotsOne.first = 0;
    RunPlan.shotsOne.count = RunPlan.shotCountOne;
    const TimeWindow& one = RunPlan.effectWindow[0];
    constexpr int kPointsOne = 10;
    for (int index = 0; index < RunPlan.shotCountOne; ++index) {
        rig.setShot(index, kPointsOne, one.startMs, one.endMs);
        if (RunPlan.layoutVariant) {
            sphereWander(rig, index, kPointsOne);
        } else {
            crane(rig, index, kPointsOne, height);
        }
    }
}
