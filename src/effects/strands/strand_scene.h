#pragma once
// One frame of effect one: the strands growing under the light in fog, with camera cuts and credit
// cards driven by the music. t is the progress through effect one's window.

void drawStrandScene(float t);
