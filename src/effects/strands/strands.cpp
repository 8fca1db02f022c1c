// Placeholder until effect one's builder lands.
#include "effects/strands/strands.h"

Strand** strands = nullptr;
int strandCount = 0;
bool taperOn = false;
float taperFactor = 1.0f;

void buildStrands() {}
void addBoxChain(Strand*, const CatmullRomSpline&, int, bool, bool, float) {}
