/*
 * Checks the JPEG writer by decoding its output with a separate helper and comparing pixels, then
 * by provoking failures. A refused or failed write must return false and name the path in its
 * error text, and a refusal must leave no file behind.
 */
#include "media/jpeg_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/jpeg_test_decode.h"
#include "support/scratch_dir.h"

namespace {

// A smooth picture: JPEG keeps it within a few levels, so a wrong row order, stride or channel order
// shows up as a large error.
std::vector<unsigned char> gradient(int width, int height, int components) {
    // Red rises with x and green with y, so swapped axes or channels change the values. At width
    // 64, x = 63 gives 255. Both dimensions must be at least 2, or the divisions by width - 1 and
    // height - 1 would divide by zero.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                pixels.push_back(static_cast<unsigned char>(c == 0   ? x * 255 / (width - 1)
                                                            : c == 1 ? y * 255 / (height - 1)
                                                                     : 128));
    return pixels;
}

}  // namespace

TEST(JpegWriter, WritesFilesThatLibjpegDecodesToTheSamePicture) {
    struct Case {
        int width, height, components;
        bool progressive;
    };
    // 37x50 is no multiple of the 8x8 block, so it exercises partly filled edge blocks; the last
    // case covers a single channel.
    const Case cases[] = {{64, 32, 3, false}, {37, 50, 3, true}, {48, 48, 1, false}};
    ScratchDir scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.components));
        const std::string path = scratch.file("picture.jpg");
        const std::vector<unsigned char> pixels = gradient(c.width, c.height, c.components);
        JpegOptions options;
        // High quality keeps compression loss small enough for the tolerance of 12 levels below.
        options.quality = 95;
        options.progressive = c.progressive;
        std::string error;
        ASSERT_TRUE(writeJpeg(path, pixels.data(), c.width, c.height, c.components, options, &error)) << error;

        const DecodedJpeg decoded = decodeJpegForTest(path);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        EXPECT_EQ(decoded.components, c.components);
        EXPECT_EQ(decoded.progressive, c.progressive);
        // The loop below indexes both buffers by one size, so a mismatch has to stop the test
        // here.
        ASSERT_EQ(decoded.pixels.size(), pixels.size());
        int worst = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(decoded.pixels[i]) - int(pixels[i])));
        EXPECT_LE(worst, 12);
    }
}

TEST(JpegWriter, RefusesBadArgumentsAndUnwritablePathsWithAReason) {
    const std::vector<unsigned char> pixels(16 * 16 * 3, 200);
    struct Case {
        std::string path;
        const unsigned char* pixels;
        int width, height, components, quality;
    };
    // Each row spoils one thing and keeps the rest valid: a missing directory, four components,
    // zero width, quality 0 and null pixels.
    const Case cases[] = {
        {"/nonexistent-dir/x.jpg", pixels.data(), 16, 16, 3, 90},
        {"/tmp/halcyone-bad.jpg", pixels.data(), 16, 16, 4, 90},
        {"/tmp/halcyone-bad.jpg", pixels.data(), 0, 16, 3, 90},
        {"/tmp/halcyone-bad.jpg", pixels.data(), 16, 16, 3, 0},
        {"/tmp/halcyone-bad.jpg", nullptr, 16, 16, 3, 90},
    };
    for (const Case& c : cases) {
        JpegOptions options;
        options.quality = c.quality;
        std::string error;
        EXPECT_FALSE(writeJpeg(c.path, c.pixels, c.width, c.height, c.components, options, &error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        // The open must fail, which shows that the refused call created nothing at this fixed
        // path.
        EXPECT_EQ(std::fopen("/tmp/halcyone-bad.jpg", "rb"), nullptr);
    }
}

TEST(JpegWriter, ReportsAWriteErrorOnAFullDisk) {
    // /dev/full accepts the open and fails every write, as a full disk does.
    const std::vector<unsigned char> pixels(64 * 64 * 3, 90);
    std::string error;
    EXPECT_FALSE(writeJpeg("/dev/full", pixels.data(), 64, 64, 3, JpegOptions(), &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
    // The device node must survive: a writer that cleans up a partial file must not remove this
    // one.
    EXPECT_EQ(access("/dev/full", F_OK), 0);
}
