/*
 * Renders short clips of a fixed picture and a tone through FfmpegWriter, then inspects the
 * results with ffprobe-style stream data, a decoded still and plain file checks. A writer is
 * started on a target path, fed sound and pictures, and ended by finish, finishPartial or abandon.
 * Until finish the output lives under a partial name beside the target, so the tests keep looking
 * at both names: what stood at the target must survive until the new video is complete, and parts
 * kept earlier must survive later renders.
 */
#include "io/ffmpeg_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace {

// Small and slow to keep encoding quick, and easy to reckon with: at 10 frames a second, 15 frames
// last 1.5 seconds. Fields not set here keep VideoFormat's defaults.
VideoFormat smallFormat() {
    VideoFormat f;
    f.width = 64;
    f.height = 48;
    f.fps = 10;
    return f;
}

// Red on the top half of the picture, blue on the bottom half, in GL's bottom-up row order.
std::vector<unsigned char> redOverBlue(const VideoFormat& f) {
    std::vector<unsigned char> p(size_t(f.width) * f.height * 4);
    for (int glRow = 0; glRow < f.height; ++glRow)
        for (int x = 0; x < f.width; ++x) {
            unsigned char* px = &p[(size_t(glRow) * f.width + x) * 4];
            // GL row 0 is the bottom one, so with a height of 48 the rows 24..47 are the upper
            // half.
            const bool top = glRow >= f.height / 2;
            px[0] = top ? 230 : 20;
            px[1] = 20;
            px[2] = top ? 20 : 230;
            px[3] = 255;
        }
    return p;
}

// One frame's worth of a 440 Hz tone.
std::vector<float> toneFrames(const VideoFormat& f, int frameIndex) {
    // Sample pairs for each picture: a rate of 44100 at 10 frames a second gives 4410, stored as
    // 8820 interleaved left and right floats.
    const int perFrame = f.sampleRate / f.fps;
    std::vector<float> s(size_t(perFrame) * 2);
    for (int i = 0; i < perFrame; ++i) {
        // Counting samples from the start of the clip and not of the frame lets the wave run on
        // across frames; restarting at 0 each time could put a click at each boundary.
        const float v = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * float(frameIndex * perFrame + i) / 44100.0f);
        s[2 * i] = v;
        s[2 * i + 1] = v;
    }
    return s;
}

// Writes `frames` frames with their sound; false at the first failing call, with its error.
void writeBytesTo(const std::string& path, const std::string& bytes) {
    // Opening with "wb" empties a file that already exists. The ASSERT below leaves only this
    // helper, so the calling test carries on after a failure.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The picture is the same throughout and built once, while the tone is made anew for each frame
// index. Each frame's sound goes in ahead of its picture, and the first refusal ends the loop with
// the writer's message in error.
bool writeSome(FfmpegWriter* writer, const VideoFormat& f, int frames, std::string* error) {
    const std::vector<unsigned char> picture = redOverBlue(f);
    for (int i = 0; i < frames; ++i) {
        const std::vector<float> sound = toneFrames(f, i);
        // The length is passed in sample pairs, hence half the number of floats.
        if (!writer->writeSound(sound.data(), std::int64_t(sound.size() / 2), error)) return false;
        if (!writer->writeFrame(picture.data(), error)) return false;
    }
    return true;
}

}  // namespace

// The mark goes before the last extension of the file name itself: the dot in the folder "/a.b"
// does not count, and neither does the leading dot of ".hidden". A number is added only when one
// is given.
TEST(FfmpegWriter, PartialNameKeepsTheExtension) {
    EXPECT_EQ(FfmpegWriter::partialName("out.mp4"), "out.partial.mp4");
    EXPECT_EQ(FfmpegWriter::partialName("/a.b/demo.mkv"), "/a.b/demo.partial.mkv");
    EXPECT_EQ(FfmpegWriter::partialName("/a.b/demo"), "/a.b/demo.partial");
    EXPECT_EQ(FfmpegWriter::partialName(".hidden"), ".hidden.partial");
    EXPECT_EQ(FfmpegWriter::partialName("out.mp4", 2), "out.partial-2.mp4");
}

TEST(FfmpegWriter, OnlyARegularFileOrNothingIsReplaced) {
    ScratchDir dir;
    const VideoFormat f = smallFormat();
    writeBytesTo(dir.file("real.mp4"), "not a video, and it stays");
    ASSERT_EQ(mkfifo(dir.file("fifo.mp4").c_str(), 0644), 0);
    std::filesystem::create_symlink(dir.file("real.mp4"), dir.file("link.mp4"));
    std::filesystem::create_directory(dir.file("folder.mp4"));
    const struct {
        std::string path;
        const char* expected;  // what the one line says stands there
    } cases[] = {
        {dir.file("fifo.mp4"), "it is a named pipe (FIFO), and only a regular file there is ever replaced"},
        {dir.file("link.mp4"), "it is a symbolic link"},
        {dir.file("folder.mp4"), "it is a folder"},
        {"/dev/null", "it is a device"},  // as root, replacing it would break the system
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        struct stat before {};
        // lstat describes the link itself where stat would follow it to real.mp4, so a replaced
        // link would show up in the comparison below.
        ASSERT_EQ(lstat(c.path.c_str(), &before), 0);
        FfmpegWriter writer;
        std::string error;
        EXPECT_FALSE(writer.start(c.path, f, &error));
        EXPECT_EQ(error.rfind("cannot write " + c.path + ": it is ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find("partial"), std::string::npos) << "the target is the cause: " << error;
        struct stat after {};
        ASSERT_EQ(lstat(c.path.c_str(), &after), 0);
        // The same inode and mode before and after mean that the pipe, link, folder or device is
        // still the very same object and not a new one under its name.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_FALSE(fileExists(FfmpegWriter::partialName(c.path)));
    }
    // The link pointed here, so this also shows that nothing was written through it.
    EXPECT_EQ(readWholeFile(dir.file("real.mp4")), "not a video, and it stays");

    // A regular file is replaced, once the new one is complete.
    FfmpegWriter writer;
    std::string error;
    ASSERT_TRUE(writer.start(dir.file("real.mp4"), f, &error)) << error;
    ASSERT_TRUE(writeSome(&writer, f, 5, &error)) << error;
    // The frames have been handed over, yet the old content is still in place: the swap happens in
    // finish, not earlier.
    EXPECT_EQ(readWholeFile(dir.file("real.mp4")), "not a video, and it stays");
    ASSERT_TRUE(writer.finish(&error)) << error;
    EXPECT_EQ(streamOfType(probeStreams(dir.file("real.mp4")), "video")["nb_frames"], "5");
}

TEST(FfmpegWriter, AKeptPartIsNeverOverwrittenByALaterRender) {
    ScratchDir dir;
    const VideoFormat f = smallFormat();
    const std::string path = dir.file("clip.mp4");
    writeBytesTo(FfmpegWriter::partialName(path), "the part an earlier render kept");
    // The order matters. The finished round gives its partial name up, so the interrupted round
    // gets number 1 again, and it is that round which leaves a second kept part for the check
    // after the loop.
    for (bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "interrupted" : "finished");
        FfmpegWriter writer;
        std::string error;
        ASSERT_TRUE(writer.start(path, f, &error)) << error;
        EXPECT_EQ(writer.partialPath(), FfmpegWriter::partialName(path, 1));
        ASSERT_TRUE(writeSome(&writer, f, 5, &error)) << error;
        if (interrupted) {
            std::string kept;
            ASSERT_TRUE(writer.finishPartial(&kept, &error)) << error;
            EXPECT_EQ(kept, FfmpegWriter::partialName(path, 1));
            EXPECT_EQ(streamOfType(probeStreams(kept), "video")["nb_frames"], "5");
        } else {
            ASSERT_TRUE(writer.finish(&error)) << error;
            EXPECT_TRUE(fileExists(path));
        }
        EXPECT_EQ(readWholeFile(FfmpegWriter::partialName(path)), "the part an earlier render kept");
    }
    // Both parts kept: the next render steps over them too.
    FfmpegWriter writer;
    std::string error;
    ASSERT_TRUE(writer.start(path, f, &error)) << error;
    EXPECT_EQ(writer.partialPath(), FfmpegWriter::partialName(path, 2));
    // Abandoning deletes this writer's own part, number 2, and must leave number 1 from the
    // interrupted round alone.
    writer.abandon();
    EXPECT_FALSE(fileExists(FfmpegWriter::partialName(path, 2)));
    EXPECT_TRUE(fileExists(FfmpegWriter::partialName(path, 1)));
}

TEST(FfmpegWriter, NamesReachFfmpegAsPlainFiles) {
    ScratchDir dir;
    const VideoFormat f = smallFormat();
    // Relative names, as a user types them: ffmpeg would read these as an option or a protocol.
    const std::string before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so the old one is noted beforehand and
    // restored after the loop.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    for (const std::string name : {"-y.mp4", "pipe:9.mp4", "a:b.mp4", "file:c.mp4"}) {
        SCOPED_TRACE(name);
        FfmpegWriter writer;
        std::string error;
        ASSERT_TRUE(writer.start(name, f, &error)) << error;
        // With "file:" in front, ffmpeg takes the rest as a file name, so neither a leading dash
        // nor a colon in it has a special meaning.
        EXPECT_EQ(writer.arguments(f).back(), "file:" + writer.partialPath());
        ASSERT_TRUE(writeSome(&writer, f, 5, &error)) << error;
        ASSERT_TRUE(writer.finish(&error)) << error;
        EXPECT_EQ(streamOfType(probeStreams(dir.file(name)), "video")["nb_frames"], "5");
    }
    EXPECT_EQ(chdir(before.c_str()), 0);
}

TEST(FfmpegWriter, VideoWithSoundUprightAndComplete) {
    ScratchDir dir;
    const std::string path = dir.file("clip.mp4");
    const VideoFormat f = smallFormat();
    FfmpegWriter writer;
    std::string error;
    ASSERT_TRUE(writer.start(path, f, &error)) << error;
    ASSERT_TRUE(writeSome(&writer, f, 15, &error)) << error;
    EXPECT_FALSE(fileExists(path));
    ASSERT_TRUE(writer.finish(&error)) << error;
    EXPECT_FALSE(fileExists(FfmpegWriter::partialName(path)));

    const std::vector<StreamInfo> streams = probeStreams(path);
    StreamInfo video = streamOfType(streams, "video");
    StreamInfo audio = streamOfType(streams, "audio");
    EXPECT_EQ(video["codec_name"], "h264");
    EXPECT_EQ(video["pix_fmt"], "yuv420p");
    EXPECT_EQ(video["width"], "64");
    EXPECT_EQ(video["height"], "48");
    EXPECT_EQ(video["nb_frames"], "15");
    EXPECT_EQ(video["r_frame_rate"], "10/1");
    ASSERT_FALSE(audio.empty());
    // 15 frames at 10 a second make 1.5 seconds of sound. The tolerance leaves room for audio
    // codecs that work in whole blocks of samples.
    EXPECT_NEAR(std::stod(audio["duration"]), 1.5, 0.05);

    // The picture comes out the right way up: red on top.
    const std::string still = dir.file("still.png");
    ASSERT_EQ(runProgram({"ffmpeg", "-v", "error", "-i", path, "-frames:v", "1", still}, 60000).status, 0);
    PngPicture picture;
    ASSERT_TRUE(readPng(still, &picture));
    // Row 5 lies well inside the red rows 0..23 and row 48 - 5 = 43 well inside the blue rows
    // 24..47, away from the edge where the encoder blends the colours. The limits of 180 and 70
    // are wide because 230 and 20 do not survive encoding exactly.
    const unsigned char* top = &picture.rgba[(size_t(5) * picture.width + 30) * 4];
    const unsigned char* bottom = &picture.rgba[(size_t(picture.height - 5) * picture.width + 30) * 4];
    EXPECT_GT(top[0], 180);
    EXPECT_LT(top[2], 70);
    EXPECT_GT(bottom[2], 180);
    EXPECT_LT(bottom[0], 70);
}

TEST(FfmpegWriter, FailuresGiveOneLineAndLeaveNoFile) {
    ScratchDir dir;
    const VideoFormat f = smallFormat();
    struct Case {
        const char* what;
        std::string program;
        std::string path;
        const char* expected;  // in the error
    };
    const Case cases[] = {
        {"no ffmpeg", "halcyone-no-such-ffmpeg", dir.file("a.mp4"), "not found"},
        {"unwritable folder", "ffmpeg", "/nonexistent-halcyone-dir/a.mp4",
         "cannot write /nonexistent-halcyone-dir/a.mp4: "},
        {"a folder as the file", "ffmpeg", dir.path(), "folder"},
        {"ffmpeg exits at once", "false", dir.file("b.mp4"), "ffmpeg"},
        {"ffmpeg rejects the output", "ffmpeg", dir.file("c.nosuchformat"), "c.partial.nosuchformat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FfmpegWriter writer;
        writer.setProgram(c.program);
        std::string error;
        // Which call notices the trouble depends on the case, so each stage runs only if the one
        // before succeeded, and the error checked is that of the first failure.
        bool ok = writer.start(c.path, f, &error);
        if (ok) ok = writeSome(&writer, f, 40, &error);
        if (ok) ok = writer.finish(&error);
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // In the folder case the path is the scratch folder itself, which exists and has to stay,
        // so the check for a missing file is left out.
        if (c.path != dir.path()) {
            EXPECT_FALSE(fileExists(c.path));
        }
        EXPECT_FALSE(fileExists(FfmpegWriter::partialName(c.path)));
    }
}

// Stopping early with finishPartial still closes the video properly, so all 7 frames can be
// counted. The target name stays unused, and kept receives the path where the part was left.
TEST(FfmpegWriter, AnInterruptedVideoIsKeptFinishedUnderItsPartialName) {
    ScratchDir dir;
    const std::string path = dir.file("clip.mp4");
    const VideoFormat f = smallFormat();
    FfmpegWriter writer;
    std::string error, kept;
    ASSERT_TRUE(writer.start(path, f, &error)) << error;
    ASSERT_TRUE(writeSome(&writer, f, 7, &error)) << error;
    ASSERT_TRUE(writer.finishPartial(&kept, &error)) << error;
    EXPECT_EQ(kept, dir.file("clip.partial.mp4"));
    EXPECT_FALSE(fileExists(path));
    StreamInfo video = streamOfType(probeStreams(kept), "video");
    EXPECT_EQ(video["nb_frames"], "7");
}
