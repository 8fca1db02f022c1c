#pragma once
// The camera choreography: shots of eye and target splines over a time span. The frame loop captures
// the demo time once per frame; the running effect then applies the view of its current shot.
#include <memory>

#include "math/catmull_rom_spline.h"
#include "math/vec3.h"

struct CameraShot {
    std::unique_ptr<CatmullRomSpline> eyePath;
    std::unique_ptr<CatmullRomSpline> targetPath;
    int startMs = 0;
    int endMs = 0;
};

class CameraPathSet {
public:
    explicit CameraPathSet(int shotCount);

    void setShot(int index, int pointCount, int startMs, int endMs);
    void addEyePoint(int index, const Vec3& p);
    void addTargetPoint(int index, const Vec3& p);

    // nowMs = the demo clock's time in milliseconds (handed down by the frame), truncated toward zero.
    void captureTime(float clockMs);
    // Loads the current matrix with the view of shot index at nowMs (gluLookAt, up +y).
    void apply(int index) const;

    // The eye and target of shot index at nowMs, as apply() uses them. False for a shot that does not
    // exist or was never set.
    bool view(int index, Vec3* eye, Vec3* target) const;

    int nowMs() const { return nowMs_; }
    void setNowMs(int ms) { nowMs_ = ms; }
    int shotCount() const { return shotCount_; }
    const CameraShot& shot(int index) const { return shots_[index]; }

private:
    int nowMs_ = 0;
    int shotCount_ = 0;
    std::unique_ptr<CameraShot[]> shots_;
};
