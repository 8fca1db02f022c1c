/*
 * Checks the float to 16-bit conversion by itself and then a whole WAV written in pieces, whose
 * header fields and samples are read straight from the bytes and whose length is confirmed by a
 * separate probe. The output appears under its own name only after close(); a writer destroyed
 * before that leaves neither the file nor its temporary.
 */
#include "io/wav_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {
std::uint32_t le32(const std::string& b, size_t at) {
    // Going through unsigned char prevents sign extension: a byte of 0xFF in a signed char would
    // otherwise set all the higher bits. The shifts make the result independent of the host's byte
    // order.
    return std::uint32_t((unsigned char)b[at]) | std::uint32_t((unsigned char)b[at + 1]) << 8 |
           std::uint32_t((unsigned char)b[at + 2]) << 16 | std::uint32_t((unsigned char)b[at + 3]) << 24;
}
std::int16_t le16(const std::string& b, size_t at) {
    // The last cast restores the sign: the bytes 01 80 give 0x8001, which is -32767.
    return std::int16_t(std::uint16_t((unsigned char)b[at]) | std::uint16_t((unsigned char)b[at + 1]) << 8);
}
}  // namespace

TEST(WavWriter, SampleConversionRoundsAndClips) {
    // The scale is 32767 on both sides, so -1 gives -32767 and not -32768. 0.5 * 32767 = 16383.5
    // rounds away from zero, and NaN becomes silence.
    const struct {
        float in;
        int out;
    } cases[] = {{0.0f, 0},
                 {1.0f, 32767},
                 {-1.0f, -32767},
                 {2.5f, 32767},
                 {-7.0f, -32767},
                 {0.5f, 16384},
                 {-0.5f, -16384},
                 {1.0f / 32767.0f, 1},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 32767}};
    for (const auto& c : cases) EXPECT_EQ(WavWriter::toPcm16(c.in), c.out) << c.in;
}

TEST(WavWriter, AFileInPiecesIsOneValidWavUnderItsNameOnlyWhenClosed) {
    ScratchDir dir;
    const std::string path = dir.file("sound.wav");
    WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.open(path, 44100, 2, &error)) << error;
    std::vector<float> samples;
    for (int i = 0; i < 2 * 1470; ++i) samples.push_back(0.8f * std::sin(float(i) * 0.01f));
    ASSERT_TRUE(wav.write(samples.data(), 735, &error)) << error;
    // write() counts frames, not floats: 735 stereo frames are 1470 floats, so the second piece
    // starts at 2 * 735.
    ASSERT_TRUE(wav.write(samples.data() + 2 * 735, 735, &error)) << error;
    EXPECT_FALSE(fileExists(path));
    ASSERT_TRUE(wav.close(&error)) << error;
    EXPECT_FALSE(fileExists(path + ".tmp"));

    const std::string bytes = readWholeFile(path);
    // 44 bytes of header and 1470 frames of two 2-byte samples: 44 + 5880 = 5924. The RIFF size
    // leaves out its first 8 bytes, giving 5916.
    ASSERT_EQ(bytes.size(), 44u + 1470u * 4u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(bytes, 24), 44100u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(le32(bytes, 40), 1470u * 4u);
    // The step is odd, so the samples checked alternate between left and right.
    for (size_t i = 0; i < samples.size(); i += 97) EXPECT_EQ(le16(bytes, 44 + 2 * i), WavWriter::toPcm16(samples[i]));

    // An independent reader agrees on the length.
    StreamInfo audio = streamOfType(probeStreams(path), "audio");
    EXPECT_EQ(audio["sample_rate"], "44100");
    EXPECT_EQ(audio["channels"], "2");
    EXPECT_NEAR(std::stod(audio["duration"]), 1470.0 / 44100.0, 1e-4);
}

TEST(WavWriter, DiscardedFileLeavesNothing) {
    ScratchDir dir;
    const std::string path = dir.file("sound.wav");
    std::string error;
    {
        WavWriter wav;
        ASSERT_TRUE(wav.open(path, 44100, 2, &error));
        // Two stereo frames of silence.
        const float silence[4] = {};
        ASSERT_TRUE(wav.write(silence, 2, &error));
    }  // never closed
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(fileExists(path + ".tmp"));
}
