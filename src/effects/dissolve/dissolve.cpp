/*
 * Owns effect two's settings and state, from the random draw and trace sizing to the final
 * clearing.
 */
#include "effects/dissolve/dissolve.h"

#include "effects/strands/strands.h"

DissolveSettingsRecord DissolveSettings;
DissolveStateRecord& DissolveState = *new DissolveStateRecord();

void buildDissolve() {
    DissolveSettings = drawDissolveSettings();
    sizeTraces(DissolveState, strands, strandCount);
}

void freeDissolve() {
    // Must precede the reset, which drops the pointers to these boxes.
    for (Box* box : DissolveState.detachedBoxes) delete box;
    DissolveState = DissolveStateRecord();
    freeSpentBoxes();
    DissolveSettings = DissolveSettingsRecord();
}
