#pragma once
// A short square-section tube segment: eight corners, a lid (start cap) and five faces, plus what
// the two effects animate. Corners live inside the box because its quads point at them, so a Box is
// never copied or moved.
#include <cstdint>
#include <memory>

#include "gfx/quad.h"
#include "gfx/quad_batch.h"
#include "math/vec3.h"          // Required for: Vec3
#include "math/view_frustum.h"  // Required for: ViewFrustum

class Box {
public:
    Box() = default;
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    // Makes the lid and faces on the current corners (lid 0,1,2,3; faces 4,5,6,7 / 0,4,5,1 /
    // 3,7,6,2 / 1,5,6,2 / 0,4,7,3), with the given colours in that order.
    void makeQuads(const Vec3 colours[6], bool outline);

    // Fades in over [fadeStart, fadeEnd] of t. Blending off from alpha 0.9999, nothing drawn up to
    // 0.00001; the lid is never drawn here. With a view, a box wholly outside it sends nothing but
    // leaves the blending, colour and normal as drawing it would.
    // With a batch, filled faces are gathered into it (flushed whenever the blending changes) rather
    // than sent one call at a time; the caller flushes it after the last box.
    void draw(float t, const ViewFrustum* view = nullptr, QuadBatch* batch = nullptr) const;
    // Drawn moved by offset, lid included unless joined; a view skips it as above.
    void drawOffset(float alpha, const Vec3& offset, const ViewFrustum* view = nullptr) const;

    // Whether the box, moved by offset, can be skipped for lying wholly outside the view. Outlines
    // are never skipped: a wide line is drawn a little beyond where it is clipped.
    bool outsideView(const ViewFrustum& view, const Vec3& offset) const;

    float fadeStart = 0.0f;
    float fadeEnd = 0.0f;
    bool joined = false;
    Vec3 corners[8];
    std::unique_ptr<Quad> lid;
    std::unique_ptr<Quad> faces[5];
    Vec3 direction;
    float scatter = 0.0f;
    float lifeTotal = 0.0f;
    float lifeLeft = 0.0f;
    float lifeRate = 0.0f;

private:
    // The face drawn last (the lid first when asked), or null for a box without faces.
    const Quad* lastFace(bool withLid) const;
    // For a box skipped by the view: the current colour and normal as its last face would leave
    // them. False when it has no face to draw.
    bool leaveCurrentAsDrawn(float alpha, bool withLid) const;
};

// Boxes skipped so far for lying wholly outside the view, for tests and benchmarks to see that the
// skipping happens.
std::int64_t boxesSkippedOutsideView();
