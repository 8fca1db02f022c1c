#include "math/camera_path_set.h"

#include "platform/gl_headers.h"

#include <cmath>

CameraPathSet::CameraPathSet(int shotCount) {
    shotCount_ = shotCount > 0 ? shotCount : 0;
    shots_.reset(new CameraShot[shotCount_]);
}

void CameraPathSet::setShot(int index, int pointCount, int startMs, int endMs) {
    if (index < 0 || index >= shotCount_) return;
    CameraShot& s = shots_[index];
    s.eyePath.reset(new CatmullRomSpline(pointCount));
    s.targetPath.reset(new CatmullRomSpline(pointCount));
    s.startMs = startMs;
    s.endMs = endMs;
}

void CameraPathSet::addEyePoint(int index, const Vec3& p) {
    if (index < 0 || index >= shotCount_ || !shots_[index].eyePath) return;
    shots_[index].eyePath->addPoint(p);
}

void CameraPathSet::addTargetPoint(int index, const Vec3& p) {
    if (index < 0 || index >= shotCount_ || !shots_[index].targetPath) return;
    shots_[index].targetPath->addPoint(p);
}

void CameraPathSet::captureTime(float clockMs) {
    // Truncated toward zero, so -0.5 ms reads as 0. Clamped first: a float outside the int range
    // (a clock seeked absurdly far) must not turn into undefined behaviour.
    const double ms = double(clockMs);
    if (std::isnan(ms)) {
        nowMs_ = 0;
    } else if (ms >= 2147483647.0) {
        nowMs_ = 2147483647;
    } else if (ms <= -2147483648.0) {
        nowMs_ = -2147483647 - 1;
    } else {
        nowMs_ = int(ms);
    }
}

bool CameraPathSet::view(int index, Vec3* eye, Vec3* target) const {
    if (index < 0 || index >= shotCount_) return false;
    const CameraShot& s = shots_[index];
    if (!s.eyePath || !s.targetPath) return false;
    // Differences in double: int subtraction could overflow for far-seeked times. A zero-length shot
    // shows its start view up to and including its start and its end view after it.
    const double span = double(s.endMs) - double(s.startMs);
    const double elapsed = double(nowMs_) - double(s.startMs);
    float t;
    if (span == 0.0) {
        t = elapsed > 0.0 ? 1.0f : 0.0f;
    } else {
        t = float(elapsed / span);
        if (!(t >= 0.0f)) t = 0.0f;
        if (t > 1.0f) t = 1.0f;
    }
    *eye = s.eyePath->evaluate(t);
    *target = s.targetPath->evaluate(t);
    return true;
}

void CameraPathSet::apply(int index) const {
    Vec3 eye, target;
    glLoadIdentity();
    // A shot that does not exist leaves the identity view rather than reading outside the set.
    if (!view(index, &eye, &target)) return;
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0.0, 1.0, 0.0);
}
