#pragma once
// A structure of strands made by hand, for code that works on effect one's strands without running
// its builder: straight chains of boxes along a line, each box one unit long. The fixture owns the
// boxes and strands, so nothing leaks; the strands only hold pointers, as effect one's do.
#include <memory>
#include <vector>

#include "effects/strands/strands.h"
#include "gfx/box.h"

class HandBuiltStrands {
public:
    // A strand of boxCount boxes laid along direction (a unit vector) from start, each boxLength
    // long. The ring corners sit halfWidth around the axis; each box drifts along the chain's
    // direction, with scatter 0.9.
    Strand* addStrand(int boxCount, Vec3 start = Vec3(), Vec3 direction = Vec3(0.0f, 1.0f, 0.0f),
                      float halfWidth = 1.0f, float boxLength = 1.0f) {
        auto strand = std::make_unique<Strand>();
        Vec3 side = direction.cross(Vec3(0.0f, 0.0f, 1.0f));
        if (side.length() == 0.0) side = direction.cross(Vec3(1.0f, 0.0f, 0.0f));
        side.normalize();
        Vec3 up = side.cross(direction);
        up.normalize();
        const Vec3 ring[4] = {up * halfWidth, side * halfWidth, up * -halfWidth, side * -halfWidth};
        for (int i = 0; i < boxCount; ++i) {
            auto box = std::make_unique<Box>();
            const Vec3 p0 = start + direction * (boxLength * float(i));
            const Vec3 p1 = start + direction * (boxLength * float(i + 1));
            for (int k = 0; k < 4; ++k) {
                box->corners[k] = p0 + ring[k];
                box->corners[k + 4] = p1 + ring[k];
            }
            box->fadeStart = 0.0f;
            box->fadeEnd = 0.05f;
            box->direction = direction;
            box->scatter = 0.9f;
            strand->boxes.push_back(box.get());
            boxes_.push_back(std::move(box));
        }
        pointers_.push_back(strand.get());
        strands_.push_back(std::move(strand));
        return pointers_.back();
    }

    // Gives every box its quads, in one colour (needs the Quad and Box drawing code).
    void makeQuads(Vec3 colour) {
        const Vec3 colours[6] = {colour, colour, colour, colour, colour, colour};
        for (auto& box : boxes_) box->makeQuads(colours, false);
    }

    Strand* const* strands() const { return pointers_.data(); }
    Strand** strands() { return pointers_.data(); }
    int count() const { return int(pointers_.size()); }
    Strand& strand(int i) { return *pointers_[i]; }
    int totalBoxes() const {
        int total = 0;
        for (const Strand* s : pointers_) total += int(s->boxes.size());
        return total;
    }

private:
    std::vector<std::unique_ptr<Box>> boxes_;
    std::vector<std::unique_ptr<Strand>> strands_;
    std::vector<Strand*> pointers_;
};
