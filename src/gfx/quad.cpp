/*
 * Sends one box face to GL in immediate mode; both draw calls share emit, which reads the corners
 * through their pointers each time.
 */
#include "gfx/quad.h"

#include "platform/gl_headers.h"

// The normal comes from c0, c1 and c2 alone: (0,0,0), (1,0,0), (1,1,0) give (0,0,1).
Quad::Quad(Vec3* c0, Vec3* c1, Vec3* c2, Vec3* c3, Vec3 colour_) : corners{c0, c1, c2, c3}, colour(colour_) {
    // Fixed once: boxes only ever move as a whole (by offset), so the normal stays valid.
    normal = ((*c1 - *c0).cross(*c2 - *c0)).normalize();
}

void Quad::emit(float alpha, const Vec3* offset) const {
    glColor4f(colour.x, colour.y, colour.z, alpha);
    if (outline) {
        glBegin(GL_LINE_LOOP);
    } else {
        glBegin(GL_QUADS);
        // One normal serves all four corners; an outline sets none and leaves GL's current normal
        // unchanged.
        glNormal3fv(&normal.x);
    }
    for (const Vec3* c : corners) {
        if (offset == nullptr) {
            glVertex3fv(&c->x);
        } else {
            const Vec3 p = *c + *offset;
            glVertex3fv(&p.x);
        }
    }
    glEnd();
}

void Quad::draw(float alpha) const { emit(alpha, nullptr); }

void Quad::drawOffset(float alpha, const Vec3& offset) const {
    // Blending is still enabled on return.
    glEnable(GL_BLEND);
    emit(alpha, &offset);
}
