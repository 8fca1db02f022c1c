#include "effects/dissolve/dissolve.h"

#include "effects/strands/strands.h"

DissolveSettingsRecord DissolveSettings;
DissolveStateRecord DissolveState;

void buildDissolve() {
    DissolveSettings = drawDissolveSettings();
    sizeTraces(DissolveState, strands, strandCount);
}
