// Placeholder until the camera lands.
#include "math/camera_path_set.h"

#include "platform/demo_clock.h"

CameraPathSet::CameraPathSet(int shotCount) : shotCount_(shotCount), shots_(new CameraShot[shotCount]) {}
void CameraPathSet::setShot(int, int, int, int) {}
void CameraPathSet::addEyePoint(int, const Vec3&) {}
void CameraPathSet::addTargetPoint(int, const Vec3&) {}
void CameraPathSet::captureTime() { nowMs_ = int(demoClock.timeMs()); }
void CameraPathSet::apply(int) const {}
bool CameraPathSet::view(int, Vec3*, Vec3*) const { return false; }
