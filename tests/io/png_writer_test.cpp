/*
 * Writes small generated pictures and decodes them again, so the row order and the bytes are
 * judged from the finished PNG. Single pictures go through writePng, while PngSequence takes
 * frames one after another and writes them in the background, which is why its errors may surface
 * in a later call. Both are also pointed at a folder that does not exist, where they must fail
 * with a message naming the file.
 */
#include "io/png_writer.h"
#include "io/png_sequence.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {
// width x height pixels whose colour encodes their position, rows bottom-up as GL gives them.
std::vector<unsigned char> positionPicture(int width, int height) {
    std::vector<unsigned char> p(size_t(width) * height * 4);
    for (int glRow = 0; glRow < height; ++glRow)
        for (int x = 0; x < width; ++x) {
            unsigned char* px = &p[(size_t(glRow) * width + x) * 4];
            // The steps keep the colours distinct without wrapping a byte: the widest picture here
            // gives 5 * 40 = 200 and the tallest 3 * 60 = 180.
            px[0] = (unsigned char)(x * 40);
            px[1] = (unsigned char)(glRow * 60);
            px[2] = (unsigned char)(x * 7 + glRow);
            px[3] = 255;
        }
    return p;
}
}  // namespace

TEST(PngWriter, WritesRowsInTheOrderAsked) {
    ScratchDir dir;
    const int w = 5, h = 3;
    const std::vector<unsigned char> glRows = positionPicture(w, h);
    for (bool bottomUp : {true, false}) {
        const std::string path = dir.file(bottomUp ? "flipped.png" : "asis.png");
        std::string error;
        ASSERT_TRUE(writePng(path, glRows.data(), w, h, bottomUp, &error)) << error;
        EXPECT_FALSE(fileExists(path + ".tmp"));
        PngPicture picture;
        ASSERT_TRUE(readPng(path, &picture));
        ASSERT_EQ(picture.width, w);
        ASSERT_EQ(picture.height, h);
        for (int y = 0; y < h; ++y) {
            // A PNG's first row is the top one. With h = 3 and bottomUp set, file row 0 must hold
            // GL row 2; without it the rows keep their order.
            const int glRow = bottomUp ? h - 1 - y : y;
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(picture.rgba[(size_t(y) * w + x) * 4 + c], glRows[(size_t(glRow) * w + x) * 4 + c])
                        << "x " << x << " y " << y << " channel " << c << (bottomUp ? " bottom-up" : " top-down");
        }
    }
}

TEST(PngWriter, UnwritablePlaceGivesAReasonAndNoFile) {
    const std::vector<unsigned char> pixels = positionPicture(4, 4);
    std::string error;
    const std::string path = "/nonexistent-halcyone-dir/0000000.png";
    EXPECT_FALSE(writePng(path, pixels.data(), 4, 4, true, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // The message has to stay on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(fileExists(path));
}

TEST(PngSequence, FramesWrittenInTheBackgroundAreAllThereInOrder) {
    ScratchDir dir;
    const int w = 6, h = 4;
    PngSequence sequence;
    sequence.start(dir.path(), w, h);
    std::vector<unsigned char> pixels = positionPicture(w, h);
    std::string error;
    for (int i = 0; i < 5; ++i) {
        // The same buffer is changed for every frame, so a frame already handed over must not pick
        // up later changes.
        pixels[0] = (unsigned char)(i * 50);  // first pixel of the bottom row tells the frames apart
        ASSERT_TRUE(sequence.write(pixels.data(), &error)) << error;
    }
    ASSERT_TRUE(sequence.finish(&error)) << error;
    for (int i = 0; i < 5; ++i) {
        PngPicture picture;
        ASSERT_TRUE(readPng(dir.file(PngSequence::fileName(i)), &picture)) << i;
        // The first GL pixel lies in the bottom row, so it is read back at the start of the file's
        // last row: (4 - 1) * 6 * 4 = byte 72.
        EXPECT_EQ(picture.rgba[size_t(h - 1) * w * 4], i * 50) << i;
    }
    EXPECT_FALSE(fileExists(dir.file(PngSequence::fileName(5))));
}

TEST(PngSequence, AFailedWriteIsReportedAndStopsTheSequence) {
    PngSequence sequence;
    sequence.start("/nonexistent-halcyone-dir", 4, 4);
    const std::vector<unsigned char> pixels = positionPicture(4, 4);
    std::string error;
    bool refused = false;
    // The failure happens in the background, so the first calls may still be accepted. Whether or
    // not one of the 20 is refused, finish() must return false.
    for (int i = 0; i < 20 && !refused; ++i) refused = !sequence.write(pixels.data(), &error);
    const bool finished = sequence.finish(&error);
    EXPECT_FALSE(refused && finished);
    EXPECT_FALSE(finished);
    // The reason must name the first frame's file, whichever call filled it in.
    EXPECT_NE(error.find("/nonexistent-halcyone-dir/0000000.png"), std::string::npos) << error;
}
