#pragma once
// The platform operations the start-up sequence calls by name, with what they need read from the
// run's shared records here, so that the platform layer itself never reads them.

// The debug overlay's glyphs at the height for DemoSettings.width.
void buildFonts();

// Handles one waiting window event (without acting on it), draws the loading frame on clearColour,
// fitted to glWindow like the demo's frames, and presents it.
void drawLoadingScreen(float progress);

// Whether a loading frame has taken the viewer's request to quit (ESC, the close box) since the last
// call. The loading goes on regardless; endless play ends before the next run starts playing.
bool takeQuitDuringLoading();

// Lets the boxes' batches hand each piece they draw to glWindow's driver as the frame goes on.
void handBoxPiecesToWindow();
