// Offline frames are drawn in their own shape: the same frame at 4:3 and at 16:9 (same height) shows
// the credit card at the same size, only with more of the scene beside it, never stretched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/jpeg_writer.h"
#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The first frame (t = 0, the logo card on a scene that has not grown yet) at width x height, with a
// logo of one flat shade. No music: no loudness, so no camera cut changes the card.
PngPicture firstFrame(const ScratchDir& dir, int width, int height, unsigned char shade) {
    const int logoW = 256, logoH = 128;
    const std::vector<unsigned char> logo(size_t(logoW) * logoH * 3, shade);
    std::string error;
    EXPECT_TRUE(writeJpeg(dir.file("halcyone.jpg"), logo.data(), logoW, logoH, 3, JpegOptions(), &error)) << error;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string out = dir.file("frames-" + size + "-" + std::to_string(shade));
    const ProgramResult r = runProgram({HALCYONE_BINARY, "--frames", out, "--size", size, "--fps", "10", "--to", "100",
                                        "--seed", "1", "--no-music", "--data", dir.path()},
                                       120000);
    EXPECT_EQ(r.status, 0) << r.err;
    PngPicture frame;
    EXPECT_TRUE(readPng(out + "/0000000.png", &frame)) << out;
    return frame;
}

// Where the card is: the pixels a white logo darkens and a black one (which darkens nothing) leaves.
Box cardAt(const ScratchDir& dir, int width, int height) {
    const PngPicture white = firstFrame(dir, width, height, 255);
    const PngPicture black = firstFrame(dir, width, height, 0);
    Box box;
    if (white.rgba.size() != size_t(width) * height * 4 || black.rgba.size() != white.rgba.size()) return box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = (size_t(y) * width + x) * 4;
            if (int(black.rgba[i]) - int(white.rgba[i]) < 128) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

}  // namespace

TEST(OfflineAspect, WidePicturesShowTheCardInItsOwnProportions) {
    ScratchDir dir;
    const Box standard = cardAt(dir, 480, 360);
    const Box wide = cardAt(dir, 640, 360);
    ASSERT_GT(standard.width(), 10);
    ASSERT_GT(wide.width(), 10);

    // A 256 x 128 logo: twice as wide as high, within a pixel at each edge.
    EXPECT_NEAR(double(standard.width()) / standard.height(), 2.0, 0.1);
    EXPECT_NEAR(double(wide.width()) / wide.height(), 2.0, 0.1);
    // The same vertical field at the same height: the card is the same size, and as far from the
    // picture's centre (the wide picture has 80 more columns on each side).
    EXPECT_NEAR(wide.width(), standard.width(), 1);
    EXPECT_NEAR(wide.height(), standard.height(), 1);
    EXPECT_NEAR(wide.left - 80, standard.left, 1);
    EXPECT_NEAR(wide.top, standard.top, 1);
}
