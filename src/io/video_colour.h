#pragma once
// The colours a rendered video declares, and the conversion that makes its pixels what it declares.
// The frames are RGB; the video carries them as limited-range YUV 4:2:0, and a player not told
// which matrix made that YUV guesses one from the picture's size, so an untagged video shows wrong
// colours wherever its guess and the encoder's default differ. A render names the standard it uses
// on the stream and converts its frames with that standard's own matrix.
#include <string>
#include <vector>

struct VideoColour {
    // ffmpeg's name for the standard's primaries, transfer curve and matrix: "bt709" or "smpte170m".
    const char* standard;
    // The scale filter's name for the same matrix: "bt709" or "bt601".
    const char* matrix;
};

// BT.709 for HD pictures (720 rows and more), BT.601 below.
VideoColour videoColourFor(int height);

// ffmpeg's output options for the picture of a video `height` rows high: the filter that turns
// glReadPixels' bottom-up RGBA into upright limited-range yuv420p with the standard's matrix, and
// the stream's colour tags.
std::vector<std::string> pictureArguments(int height);
