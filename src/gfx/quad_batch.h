#pragma once
// Filled quads gathered into client vertex arrays and sent with one glDrawArrays, in the order they
// were added: the same vertices, colours and normals that immediate mode would send one call at a
// time, so the pixels are the same and the driver's front end does far less work. They go to GL in
// pieces of at most kFacesPerPiece quads (see gfx/draw_pieces).
#include <vector>

#include "gfx/draw_pieces.h"

#include "math/vec3.h"  // Required for: Vec3

class Quad;

class QuadBatch {
public:
    // Adds the quad with its colour at alpha and its normal, as Quad::draw would send it, to be drawn
    // with blending on or off (the caller flushes before the blending changes). Draws the piece
    // gathered once it holds kFacesPerPiece quads.
    void add(const Quad& quad, float alpha, bool blending);
    bool blending() const { return blending_; }
    // What the current colour and normal are to be after the next flush, for quads skipped after the
    // last one added.
    void leaveCurrent(const Quad& quad, float alpha);
    bool empty() const { return vertices_.empty(); }

    // Draws what was added under the current GL state and leaves the current colour and normal as
    // the last quad sent one at a time would have left them.
    void flush();

private:
    std::vector<float> vertices_;  // r, g, b, a, normal x, y, z, x, y, z per corner
    float lastColour_[4] = {0, 0, 0, 0};
    Vec3 lastNormal_;
    bool blending_ = false;
};
