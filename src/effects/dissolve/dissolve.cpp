// Placeholder until effect two lands.
#include "effects/dissolve/dissolve.h"

void buildDissolve() {}
void renderDissolve(float) {}
