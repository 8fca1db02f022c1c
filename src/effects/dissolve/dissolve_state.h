#pragma once
// Effect two's frame-to-frame state and the part of its frame that needs no OpenGL: listening,
// spending the elapsed progress on taking boxes off effect one's strands, the camera cut, and the
// life of the boxes already taken. The GL frame (dissolve.cpp) drives these in its fixed order.
#include <cstddef>
#include <vector>

#include "effects/dissolve/dissolve_settings.h"
#include "effects/scene_common.h"
#include "gfx/box.h"    // Required for: Box
#include "math/vec3.h"  // Required for: Vec3

struct Strand;

struct DissolveStateRecord {
    bool shotChosen = false;  // the first frame picks the first shot of effect two's range
    int shotIndex = 0;
    float shotEnergy = 0.0f;
    float shotThreshold = 70.0f;
    float lastProgress = 0.0f;
    float detachBudget = 0.0f;  // progress credit, spent in passes of kDetachPassCost
    bool started = false;
    // Boxes taken off the structure and still fading, in the order they were taken. The boxes stay
    // effect one's: only the pointers live here.
    std::vector<Box*> detachedBoxes;
    // One trace per box ever taken; sized once to every box of the structure, never grown.
    std::vector<Vec3> traceFrom;
    std::vector<Vec3> traceTo;
    std::vector<float> traceAlphaFrom;
    std::vector<float> traceAlphaTo;
    int traceCount = 0;
    int traceCapacity = 0;
};

constexpr float kEnvelopeGain = 6.0f;
constexpr float kDetachPassCost = 0.005f;
constexpr int kMaxDetachPassesPerFrame = 3;
constexpr int kMinStrandBoxes = 16;  // a strand thinner than this keeps its boxes for good
constexpr float kSpentLife = 0.00001f;

// What the drawing needs from the frame's update.
struct DissolveFrame {
    float envelope = 0.0f;  // master opacity of traces and detached boxes
    float loudness = 0.0f;
    float step = 0.0f;  // progress elapsed since the previous frame, scaled by loudness
};

// Sizes the trace storage to every box now in the strands (a missing strand counts 0) and reserves
// room for all of them in detachedBoxes, so taking a box never allocates.
void sizeTraces(DissolveStateRecord& state, Strand* const* strands, int strandCount);

// One frame's update: envelope, loudness (the first 1023 of the 1024 values in spectrum), shot
// energy, step and budget, the start, at most three detach passes, the camera cut.
DissolveFrame updateDissolve(const DissolveSettingsRecord& settings, DissolveStateRecord& state, Strand* const* strands,
                             int strandCount, int shotsFirst, int shotsCount, float progress,
                             const float spectrum[kSpectrumValues]);

// Takes the box at position index of the strand: its life, its trace (the centres of its start and
// end rings as it stands), then it moves to the end of detachedBoxes and the boxes behind it in the
// strand move up. Refuses (false, nothing drawn or moved) when the index is outside the strand or
// no trace slot is left.
bool detachBox(const DissolveSettingsRecord& settings, DissolveStateRecord& state, Strand& strand, std::size_t index);

// A spent box leaves the dissolve but stays effect one's (no box is ever destroyed): it is kept here,
// never drawn again, until the process ends.
void keepSpentBox(Box* box);
void reserveSpentBoxes(std::size_t count);
// Deletes the spent boxes kept so far, for the next run.
void freeSpentBoxes();

// Spends step of every detached box's life, front to back, visiting each entry exactly once. A spent
// box (remaining share of life at most kSpentLife) leaves the list, which keeps its order; for every
// other box draw(box, share) is called, the share not yet capped.
template <typename Draw>
void walkDetachedBoxes(std::vector<Box*>& boxes, float step, Draw draw) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Box* box = boxes[i];
        box->lifeLeft -= step * box->lifeRate;
        const float share = box->lifeLeft / box->lifeTotal;
        if (share <= kSpentLife) {
            keepSpentBox(box);
            continue;
        }
        draw(box, share);
        boxes[kept++] = box;
    }
    boxes.resize(kept);
}

// Where a detached box with the given remaining share of life is drawn, relative to where it stood:
// from (1 - scatter) of the drift distance out to all of it.
Vec3 driftOffset(const DissolveSettingsRecord& settings, const Box& box, float share);
