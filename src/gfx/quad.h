#pragma once
// One face of a box: four corner pointers into its box, a colour and a normal fixed at construction.
#include "math/vec3.h"  // Required for: Vec3

class Quad {
public:
    Quad(Vec3* c0, Vec3* c1, Vec3* c2, Vec3* c3, Vec3 colour);

    // Immediate mode; blending is the caller's business.
    void draw(float alpha) const;
    // Enables blending, then draws with every corner moved by offset.
    void drawOffset(float alpha, const Vec3& offset) const;

    Vec3* corners[4];
    Vec3 colour;
    Vec3 normal;
    bool outline = false;

private:
    void emit(float alpha, const Vec3* offset) const;
};
