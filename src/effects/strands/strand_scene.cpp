// Placeholder until effect one's frame lands.
#include "effects/strands/strand_scene.h"

void drawStrandScene(float) {}
