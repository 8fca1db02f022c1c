#pragma once
// The progress bar shown while the run loads.

// Draws one whole loading frame for progress 0..1 on the current context: background in the clear
// colour given (RGBA), grey outline, darker fill, both fading to black over the last tenth. Leaves the
// matrices as they were, the colour white and GL_TEXTURE_2D enabled. Presents nothing.
void renderLoadingFrame(float progress, const float clearColour[4]);
