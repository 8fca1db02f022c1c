#include "gfx/quad_batch.h"

#include "platform/gl_headers.h"

#include "gfx/quad.h"

namespace {
constexpr size_t kFloatsPerQuad = 4 * 10;
}  // namespace

void QuadBatch::add(const Quad& quad, float alpha, bool blending) {
    blending_ = blending;
    for (const Vec3* c : quad.corners)
        vertices_.insert(vertices_.end(), {quad.colour.x, quad.colour.y, quad.colour.z, alpha, quad.normal.x,
                                           quad.normal.y, quad.normal.z, c->x, c->y, c->z});
    leaveCurrent(quad, alpha);
    if (vertices_.size() >= kFacesPerPiece * kFloatsPerQuad) flush();
}

void QuadBatch::leaveCurrent(const Quad& quad, float alpha) {
    lastColour_[0] = quad.colour.x;
    lastColour_[1] = quad.colour.y;
    lastColour_[2] = quad.colour.z;
    lastColour_[3] = alpha;
    lastNormal_ = quad.normal;
}

void QuadBatch::flush() {
    if (vertices_.empty()) return;
    // One interleaved array: the driver fetches each corner's colour, normal and position from one
    // place, measurably faster than three arrays. It leaves only these three arrays enabled.
    glInterleavedArrays(GL_C4F_N3F_V3F, 0, vertices_.data());
    const size_t faces = vertices_.size() / kFloatsPerQuad;
    glDrawArrays(GL_QUADS, 0, GLsizei(faces * 4));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // After an array draw the current colour and normal are undefined: set them as immediate mode
    // would have left them.
    glColor4fv(lastColour_);
    glNormal3fv(&lastNormal_.x);
    vertices_.clear();
    facesDrawn(faces);
}
