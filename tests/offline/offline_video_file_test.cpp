// What players and video sites look for in a rendered file, through the real program and the real
// ffmpeg: the colour tags on the stream, and in MP4 and QuickTime files the index before the data.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_media.h"

namespace {

// The types of an ISO media file's top-level boxes, in file order; empty when the file is not one.
std::vector<std::string> topLevelBoxes(const std::string& bytes) {
    std::vector<std::string> types;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        auto byte = [&](size_t i) { return std::uint64_t(static_cast<unsigned char>(bytes[i])); };
        std::uint64_t size = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        const std::string type = bytes.substr(at + 4, 4);
        if (size == 1) {  // a 64-bit size follows the type
            if (at + 16 > bytes.size()) return {};
            size = 0;
            for (size_t i = 0; i < 8; ++i) size = size << 8 | byte(at + 8 + i);
        } else if (size == 0) {  // the box runs to the end of the file
            size = bytes.size() - at;
        }
        if (size < 8 || size > bytes.size() - at) return {};
        types.push_back(type);
        at += size_t(size);
    }
    return at == bytes.size() ? types : std::vector<std::string>{};
}

int indexOf(const std::vector<std::string>& types, const std::string& type) {
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == type) return int(i);
    return -1;
}

}  // namespace

TEST(OfflineVideoFile, RendersTagTheirColoursAndMp4AndMovPutTheIndexFirst) {
    const ScratchMedia scratch;
    const ScratchDir& dir = scratch.dir;
    const std::string& media = scratch.media;

    const struct {
        const char* name;
        const char* size;
        const char* standard;  // primaries, transfer and matrix alike
        bool isoMedia;         // an MP4 or QuickTime file, whose boxes are read
    } cases[] = {
        {"small.mp4", "320x240", "smpte170m", true},
        {"hd.mov", "1280x720", "bt709", true},
        {"hd.mkv", "1280x720", "bt709", false},
        {"small.webm", "320x240", "smpte170m", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string video = dir.file(c.name);
        // Two frames of the time line at 2 fps: the file's form is what is checked.
        const ProgramResult r = runProgram({HALCYONE_BINARY, "--size", c.size, "--fps", "2", "--seed", "3", "--data",
                                            media, "--from", "1000", "--to", "2000", "--render", video},
                                           240000);
        ASSERT_EQ(r.status, 0) << r.err;

        StreamInfo stream = streamOfType(probeStreams(video), "video");
        EXPECT_EQ(stream["color_space"], c.standard);
        EXPECT_EQ(stream["color_primaries"], c.standard);
        EXPECT_EQ(stream["color_transfer"], c.standard);
        EXPECT_EQ(stream["color_range"], "tv");

        if (c.isoMedia) {
            EXPECT_EQ(stream["nb_frames"], "2");
            const std::vector<std::string> boxes = topLevelBoxes(readWholeFile(video));
            const int moov = indexOf(boxes, "moov"), mdat = indexOf(boxes, "mdat");
            ASSERT_GE(moov, 0);
            ASSERT_GE(mdat, 0);
            EXPECT_LT(moov, mdat) << "the index (moov) comes after the data (mdat)";
        }
    }
}
