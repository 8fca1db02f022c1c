#include "io/video_colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "io/ffmpeg_writer.h"
#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {

struct Rgb {
    int r, g, b;
};

// Limited-range Y'CbCr of an RGB colour by a standard's luma weights (BT.709: 0.2126 and 0.0722;
// BT.601: 0.299 and 0.114), as the standards define it.
void expectedYuv(Rgb c, double kr, double kb, double yuv[3]) {
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double y = kr * r + (1 - kr - kb) * g + kb * b;
    yuv[0] = 16 + 219 * y;
    yuv[1] = 128 + 224 * (b - y) / (2 * (1 - kb));
    yuv[2] = 128 + 224 * (r - y) / (2 * (1 - kr));
}

// The first frame's planes exactly as the decoder gives them, with no conversion on the way.
bool decodeFirstFrame(const std::string& video, const std::string& raw, std::string* planes) {
    const ProgramResult r = runProgram(
        {"ffmpeg", "-v", "error", "-i", video, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "yuv420p", raw}, 60000);
    *planes = readWholeFile(raw);
    return r.status == 0;
}

}  // namespace

TEST(VideoColour, HdSizesAreBt709AndSmallerOnesBt601) {
    const struct {
        int height;
        const char* standard;
    } cases[] = {{240, "smpte170m"}, {576, "smpte170m"}, {719, "smpte170m"},
                 {720, "bt709"},     {1080, "bt709"},    {2160, "bt709"}};
    for (const auto& c : cases) EXPECT_STREQ(videoColourFor(c.height).standard, c.standard) << c.height;
}

// A player decodes with the matrix the stream names: pixels converted with any other show wrong
// colours, so the conversion's result is checked against the standard's own formula.
TEST(VideoColour, ThePixelsAreConvertedWithTheMatrixTheStreamNames) {
    const struct {
        int width, height;
        const char* standard;
        double kr, kb;
    } cases[] = {{320, 240, "smpte170m", 0.299, 0.114}, {1280, 720, "bt709", 0.2126, 0.0722}};
    // A green far from grey: the two matrices put it 23 levels of luma apart, and full range 8 more.
    const Rgb green = {20, 230, 20};
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        VideoFormat f;
        f.width = c.width;
        f.height = c.height;
        f.fps = 10;
        std::vector<unsigned char> picture(size_t(f.width) * f.height * 4);
        for (size_t i = 0; i < picture.size(); i += 4) {
            picture[i] = (unsigned char)green.r;
            picture[i + 1] = (unsigned char)green.g;
            picture[i + 2] = (unsigned char)green.b;
            picture[i + 3] = 255;
        }
        const std::vector<float> silence(size_t(f.sampleRate / f.fps) * 2, 0.0f);
        const std::string video = dir.file(std::string(c.standard) + ".mp4");
        FfmpegWriter writer;
        std::string error;
        ASSERT_TRUE(writer.start(video, f, &error)) << error;
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(writer.writeSound(silence.data(), std::int64_t(silence.size() / 2), &error)) << error;
            ASSERT_TRUE(writer.writeFrame(picture.data(), &error)) << error;
        }
        ASSERT_TRUE(writer.finish(&error)) << error;

        StreamInfo stream = streamOfType(probeStreams(video), "video");
        EXPECT_EQ(stream["color_space"], c.standard);
        EXPECT_EQ(stream["color_primaries"], c.standard);
        EXPECT_EQ(stream["color_transfer"], c.standard);
        EXPECT_EQ(stream["color_range"], "tv");

        std::string planes;
        ASSERT_TRUE(decodeFirstFrame(video, dir.file(std::string(c.standard) + ".yuv"), &planes));
        const size_t lumaSize = size_t(f.width) * f.height;
        ASSERT_EQ(planes.size(), lumaSize * 3 / 2);
        const size_t chromaCentre = size_t(f.height / 4) * (f.width / 2) + f.width / 4;
        const int got[3] = {(unsigned char)planes[size_t(f.height / 2) * f.width + f.width / 2],
                            (unsigned char)planes[lumaSize + chromaCentre],
                            (unsigned char)planes[lumaSize + lumaSize / 4 + chromaCentre]};
        double expected[3];
        expectedYuv(green, c.kr, c.kb, expected);
        const char* plane[3] = {"Y", "Cb", "Cr"};
        for (int p = 0; p < 3; ++p) EXPECT_NEAR(got[p], expected[p], 2.0) << plane[p];
    }
}
