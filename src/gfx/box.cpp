#include "gfx/box.h"

#include "platform/gl_headers.h"

#include "gfx/draw_pieces.h"
#include "gfx/quad_batch.h"
#include "math/timing.h"  // Required for: linearRamp

namespace {
// Below this a box is invisible and nothing is sent; from the upper one on it counts as opaque.
constexpr float kInvisibleAlpha = 0.00001f;
constexpr float kOpaqueAlpha = 0.9999f;
// Counted over every frame of every render in the process: a long render at a high rate passes 2^31.
std::int64_t skippedBoxes = 0;
}  // namespace

std::int64_t boxesSkippedOutsideView() { return skippedBoxes; }

void Box::makeQuads(const Vec3 colours[6], bool outline) {
    Vec3* c = corners;
    lid.reset(new Quad(&c[0], &c[1], &c[2], &c[3], colours[0]));
    faces[0].reset(new Quad(&c[4], &c[5], &c[6], &c[7], colours[1]));
    faces[1].reset(new Quad(&c[0], &c[4], &c[5], &c[1], colours[2]));
    faces[2].reset(new Quad(&c[3], &c[7], &c[6], &c[2], colours[3]));
    faces[3].reset(new Quad(&c[1], &c[5], &c[6], &c[2], colours[4]));
    faces[4].reset(new Quad(&c[0], &c[4], &c[7], &c[3], colours[5]));
    lid->outline = outline;
    for (auto& face : faces) face->outline = outline;
}

bool Box::outsideView(const ViewFrustum& view, const Vec3& offset) const {
    for (const auto& face : faces)
        if (face && face->outline) return false;
    if (lid && lid->outline) return false;
    const BoundingSphere bounds = boundingSphere(corners, 8);
    const bool outside = view.sphereOutside(bounds.centre + offset, bounds.radius);
    if (outside) ++skippedBoxes;
    return outside;
}

const Quad* Box::lastFace(bool withLid) const {
    const Quad* last = withLid ? lid.get() : nullptr;
    for (const auto& face : faces)
        if (face) last = face.get();
    return last;
}

bool Box::leaveCurrentAsDrawn(float alpha, bool withLid) const {
    const Quad* last = lastFace(withLid);
    if (last == nullptr) return false;
    // The colour and normal the last face would have left: an outline drawn next has no normal of
    // its own and is lit with the current one.
    glColor4f(last->colour.x, last->colour.y, last->colour.z, alpha);
    glNormal3fv(&last->normal.x);
    return true;
}

void Box::draw(float t, const ViewFrustum* view, QuadBatch* batch) const {
    const float a = linearRamp(t, fadeStart, fadeEnd);
    const bool blend = !(a >= kOpaqueAlpha);
    // The quads gathered so far were added under the blending before this box's.
    if (batch != nullptr && !batch->empty() && blend != batch->blending()) batch->flush();
    if (blend) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    if (!(a > kInvisibleAlpha)) return;
    if (view != nullptr && outsideView(*view, Vec3())) {
        const Quad* last = lastFace(false);
        if (batch != nullptr && !batch->empty()) {
            if (last != nullptr) batch->leaveCurrent(*last, a);
        } else {
            leaveCurrentAsDrawn(a, false);
        }
        return;
    }
    const bool outlined = lastFace(false) != nullptr && lastFace(false)->outline;
    if (batch != nullptr && !outlined) {
        for (const auto& face : faces)
            if (face) batch->add(*face, a, blend);
        return;
    }
    // An outline is drawn at once, after everything gathered before it.
    if (batch != nullptr) batch->flush();
    for (const auto& face : faces) {
        if (face) face->draw(a);
    }
}

void Box::drawOffset(float alpha, const Vec3& offset, const ViewFrustum* view) const {
    glDisable(GL_BLEND);
    if (!(alpha > kInvisibleAlpha)) return;
    if (view != nullptr && outsideView(*view, offset)) {
        // Each face drawn would have turned blending on.
        if (leaveCurrentAsDrawn(alpha, !joined)) glEnable(GL_BLEND);
        return;
    }
    std::size_t drawn = 0;
    if (!joined && lid) {
        lid->drawOffset(alpha, offset);
        ++drawn;
    }
    for (const auto& face : faces) {
        if (face) {
            face->drawOffset(alpha, offset);
            ++drawn;
        }
    }
    facesDrawn(drawn);
}
