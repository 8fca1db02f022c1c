/*
 * Rebuilds the global strand structure from given seeds and run-plan values, releasing any earlier
 * build first because the globals hold only one.
 */
#include "support/strands_support.h"

#include "effects/strands/strands.h"
#include "math/random.h"
#include "run/run_plan.h"

void buildStrandsForTest(std::uint32_t seed, bool radialLayout, float structureHeight) {
    releaseStrands();
    seedRandom(seed);
    seedRandInt(seed);
    RunPlan.layoutVariant = radialLayout;
    RunPlan.structureHeight = structureHeight;
    buildStrands();
}

void releaseStrands() {
    if (strands == nullptr) return;
    for (int i = 0; i < strandCount; ++i) {
        for (Box* box : strands[i]->boxes) delete box;
        delete strands[i];
    }
    delete[] strands;
    // The null pointer makes a repeated release return at once.
    strands = nullptr;
    strandCount = 0;
}
