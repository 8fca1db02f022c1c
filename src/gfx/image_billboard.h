#pragma once
// A texture laid flat into the scene as a credit card; bright parts darken what lies behind.
#include "gfx/texture.h"
#include "math/vec3.h"  // Required for: Vec3

void drawImage(const Texture& texture, const Vec3& position, float scale, float alpha);
