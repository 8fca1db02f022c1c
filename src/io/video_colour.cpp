#include "io/video_colour.h"

namespace {

// Players take HD video as BT.709 and smaller video as BT.601, and so do video sites re-encoding
// an upload; a render tagged the same way looks right even where a tag is lost.
constexpr int kHdRows = 720;

const VideoColour kBt709 = {"bt709", "bt709"};
// BT.601 in its SMPTE 170M form rather than BT.470 BG: the matrix is the same, but 170M's transfer
// curve is BT.709's (BT.470 BG declares a plain 2.8 gamma, which nothing here produces), and its
// primaries are the ones browsers assume for standard-definition video.
const VideoColour kBt601 = {"smpte170m", "bt601"};

}  // namespace

VideoColour videoColourFor(int height) { return height >= kHdRows ? kBt709 : kBt601; }

std::vector<std::string> pictureArguments(int height) {
    const VideoColour colour = videoColourFor(height);
    const std::string standard = colour.standard;
    // The conversion is spelled out: the one ffmpeg would insert by itself for -pix_fmt uses
    // BT.601 at every size, whatever the tags say.
    return {"-vf",
            std::string("vflip,scale=out_color_matrix=") + colour.matrix + ":out_range=tv,format=yuv420p",
            "-colorspace",
            standard,
            "-color_primaries",
            standard,
            "-color_trc",
            standard,
            "-color_range",
            "tv"};
}
