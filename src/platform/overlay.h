#pragma once
// 2-D drawing on top of the scenes: a temporary orthographic projection and the full-screen fade.
#include "math/vec3.h"  // Required for: Vec3

// Saves both matrices; (0, 0) lower-left, (width, height) upper-right.
void beginOrtho2D(float width, float height);
// Restores both matrices; GL_MODELVIEW stays selected.
void endOrtho2D();

// Covers the whole viewport with colour at alpha (the caller sets up blending). Depth buffer
// untouched; leaves depth test and texturing off, the projection as before and the modelview identity.
void drawFadeQuad(const Vec3& colour, float alpha);
