/*
 * Holds effect two's global records; buildDissolve() sizes the traces from strands that already
 * exist.
 */
#include "effects/dissolve/dissolve.h"

#include "effects/strands/strands.h"

DissolveSettingsRecord DissolveSettings;
DissolveStateRecord& DissolveState = *new DissolveStateRecord();

void buildDissolve() {
    DissolveSettings = drawDissolveSettings();
    sizeTraces(DissolveState, strands, strandCount);
}
