#pragma once
// Building and tearing down effect one's structure inside one test process. The demo never frees
// its structure; tests that build it more than once release the previous one here so that
// LeakSanitizer sees no unreachable boxes.
#include <cstdint>

// Seeds both generators with seed, sets the layout and height in the run plan, and builds.
void buildStrandsForTest(std::uint32_t seed, bool radialLayout, float structureHeight);

// Deletes every box and strand and empties the globals.
void releaseStrands();
