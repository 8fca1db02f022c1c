#include "gfx/quad_batch.h"

#include <GL/gl.h>

#include "gfx/quad.h"

void QuadBatch::add(const Quad& quad, float alpha, bool blending) {
    blending_ = blending;
    for (const Vec3* c : quad.corners) {
        vertices_.insert(vertices_.end(), {c->x, c->y, c->z});
        colours_.insert(colours_.end(), {quad.colour.x, quad.colour.y, quad.colour.z, alpha});
        normals_.insert(normals_.end(), {quad.normal.x, quad.normal.y, quad.normal.z});
    }
    leaveCurrent(quad, alpha);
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
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices_.data());
    glColorPointer(4, GL_FLOAT, 0, colours_.data());
    glNormalPointer(GL_FLOAT, 0, normals_.data());
    glDrawArrays(GL_QUADS, 0, GLsizei(vertices_.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // After an array draw the current colour and normal are undefined: set them as immediate mode
    // would have left them.
    glColor4fv(lastColour_);
    glNormal3fv(&lastNormal_.x);
    vertices_.clear();
    colours_.clear();
    normals_.clear();
}
