#pragma once
// Effect one's structure: eight branching strands of boxes, built once during loading. Effect two
// later moves boxes out of Strand::boxes.
#include <vector>

#include "gfx/box.h"                  // Required for: Box
#include "math/catmull_rom_spline.h"  // Required for: CatmullRomSpline

struct Strand {
    bool outline = false;
    // Creation order: the stem's 39 boxes, then each branch's 14. Owned by the strand for the whole
    // run (effect two only moves the pointers elsewhere).
    std::vector<Box*> boxes;
};

extern Strand** strands;
extern int strandCount;
extern bool taperOn;
extern float taperFactor;

// The per-run choices buildStrands made that live nowhere else once the build is over; kept for
// --print-plan and the tests.
struct StrandBuildInfo {
    bool contrastColours = false;
    int pathPointCount = 0;  // control points of every stem, 10..17
    bool outlinesAllowed = false;
};
extern StrandBuildInfo strandBuildInfo;

// Reads RunPlan.layoutVariant and RunPlan.structureHeight; draws from frand() and randInt().
void buildStrands();
// Frees the strands and every box still in them, and puts the build's choices back as they were
// before any build: for a process that plays one run after another.
void freeStrands();
// Appends pointCount - 1 boxes along path to strand (nothing when pointCount < 2).
void addBoxChain(Strand* strand, const CatmullRomSpline& path, int pointCount, bool outline, bool contrastColours,
                 float thickness);
