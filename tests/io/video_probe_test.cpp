/*
 * Runs whyNotAVideo over files made on the spot by ffmpeg and over damaged or absent ones. The
 * function returns an empty string for a video and otherwise a short reason, so one string
 * comparison covers both outcomes. The sound-only files share containers with real videos, which
 * shows that the answer depends on the streams and not on the file's extension.
 */
#include "io/video_probe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/running_program.h"
#include "support/scratch_dir.h"

TEST(VideoProbe, TellsFilesWithAPictureFromThoseWithout) {
    ScratchDir dir;
    // Generated sources, so the test needs no media files: one second at 5 fps is five small
    // frames.
    const std::vector<std::string> picture = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=5:duration=1"};
    const std::vector<std::string> sound = {"-f", "lavfi", "-i", "sine=duration=1"};
    const struct {
        const char* name;
        std::vector<std::string> inputs;
        std::vector<std::string> codecs;
        const char* expected;  // empty: a video
    } cases[] = {
        {"both.mp4", {}, {"-c:v", "libx264", "-c:a", "aac"}, ""},
        {"both.mov", {}, {"-c:v", "libx264", "-c:a", "aac"}, ""},
        {"both.mkv", {}, {"-c:v", "libx264", "-c:a", "aac"}, ""},
        {"both.webm", {}, {"-c:v", "libvpx-vp9", "-c:a", "libopus"}, ""},
        {"sound.mp4", sound, {"-c:a", "aac"}, "it holds no video stream"},
        {"sound.mkv", sound, {"-c:a", "aac"}, "it holds no video stream"},
        {"sound.webm", sound, {"-c:a", "libopus"}, "it holds no video stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"ffmpeg", "-v", "error", "-y"};
        // A case without inputs of its own gets the picture and the sound; the sound-only cases
        // name theirs.
        const std::vector<std::string>& inputs = c.inputs.empty() ? picture : c.inputs;
        args.insert(args.end(), inputs.begin(), inputs.end());
        if (c.inputs.empty()) args.insert(args.end(), sound.begin(), sound.end());
        // Order matters to ffmpeg: options apply to the next file named, so the inputs come first,
        // then the codecs, then the output.
        args.insert(args.end(), c.codecs.begin(), c.codecs.end());
        args.push_back(dir.file(c.name));
        const ProgramResult made = runProgram(args, 120000);
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_EQ(whyNotAVideo(dir.file(c.name)), c.expected);
    }

    // What a broken encoder may leave.
    { std::ofstream empty(dir.file("empty.mp4")); }
    { std::ofstream(dir.file("text.mp4")) << "not a video at all, only some words"; }
    // The first third keeps the real beginning of an MP4, so the file is neither empty nor plain
    // text.
    const std::string whole = readWholeFile(dir.file("both.mp4"));
    { std::ofstream(dir.file("cut.mp4"), std::ios::binary) << whole.substr(0, whole.size() / 3); }
    EXPECT_EQ(whyNotAVideo(dir.file("empty.mp4")), "it is empty");
    // Content that cannot be read as media gets the same reason as a sound file.
    EXPECT_EQ(whyNotAVideo(dir.file("text.mp4")), "it holds no video stream");
    EXPECT_EQ(whyNotAVideo(dir.file("missing.mp4")), "No such file or directory");
    EXPECT_EQ(whyNotAVideo(dir.path()), "it is a folder");
    // ffmpeg writes an MP4's index last: a file cut short has none.
    EXPECT_EQ(whyNotAVideo(dir.file("cut.mp4")), "it holds no video stream");
}
