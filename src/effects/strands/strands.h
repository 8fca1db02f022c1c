#pragma once
// Effect one's structure: eight branching strands of boxes, built once during loading. Effect two
// later moves boxes out of Strand::boxes.
#include <vector>

#include "gfx/box.h"
#include "math/catmull_rom_spline.h"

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

void buildStrands();
void addBoxChain(Strand* strand, const CatmullRomSpline& path, int pointCount, bool outline,
                 bool contrastColours, float thickness);
