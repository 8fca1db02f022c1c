// The offline renderer through the real program: short songs written at test time, 320x240, ten
// frames per second, a few seconds of time line.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "offline/offline_output.h"
#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_media.h"

namespace {

// Four minutes for each run started through halcyone(). The Ctrl-C test doesn't use it: it drives
// its program itself, with waits of 60 s.
constexpr int kTimeoutMs = 240000;

using Fixture = ScratchMedia;

// The arguments come by value, so putting the program's path in front leaves the caller's list
// alone. Environment entries have the form "NAME=value".
ProgramResult halcyone(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
    args.insert(args.begin(), HALCYONE_BINARY);
    return runProgram(args, kTimeoutMs, environment);
}

// The expected numbers below rest on these settings: at 10 fps a frame lasts 100 ms and has 44100
// / 10 = 4410 sound frames, which take 4410 * 4 = 17640 bytes in sound.wav.
std::vector<std::string> small(const Fixture& f, const std::string& seed) {
    return {"--size", "320x240", "--fps", "10", "--seed", seed, "--data", f.media};
}

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Counts up from 0 and stops at the first missing number, so frames behind a gap don't count. An
// exact count therefore also shows that the numbering starts at 0 and has no holes up to there.
int countFrames(const std::string& dir) {
    int n = 0;
    while (fileExists(dir + "/" + OfflineOutput::frameFileName(n))) ++n;
    return n;
}

// The PNG file's bytes, not its decoded pixels: comparing two of these also demands the same
// encoding.
std::string frame(const std::string& dir, int index) {
    return readWholeFile(dir + "/" + OfflineOutput::frameFileName(index));
}

// Sound frames in a 16-bit stereo WAV file.
long wavFrames(const std::string& path) { return long(readWholeFile(path).size() - 44) / 4; }

}  // namespace

TEST(OfflineRender, VideoAndFramesOfTheWholeDemoAgree) {
    Fixture f;
    const std::string video = f.dir.file("demo.mp4");
    const std::string frames = f.dir.file("frames");
    // Both runs take seed 7 because the demo's length varies within a range. Only with the same
    // seed can the frames counted in the folder be expected of the video too.
    ProgramResult r = halcyone(plus(small(f, "7"), {"--render", video}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("halcyone: seed 7"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("wrote " + video), std::string::npos) << r.err;
    EXPECT_FALSE(fileExists(f.dir.file("demo.partial.mp4")));
    r = halcyone(plus(small(f, "7"), {"--frames", frames}));
    ASSERT_EQ(r.status, 0) << r.err;

    // Songs of 1 s: effect one 1.5..2.5 s, effect two 3..4 s, a tail of 1..2 s.
    const int count = countFrames(frames);
    // Added up, the demo lasts 5.5 to 8.5 s, which is 55 to 85 frames at 10 fps. The upper bound
    // leaves a few frames of room.
    EXPECT_GE(count, 55);
    EXPECT_LE(count, 91);
    // The sound lasts exactly as long as the pictures.
    EXPECT_EQ(wavFrames(frames + "/sound.wav"), long(count) * 4410);

    const std::vector<StreamInfo> streams = probeStreams(video);
    StreamInfo v = streamOfType(streams, "video");
    StreamInfo a = streamOfType(streams, "audio");
    EXPECT_EQ(v["width"], "320");
    EXPECT_EQ(v["height"], "240");
    EXPECT_EQ(v["r_frame_rate"], "10/1");
    EXPECT_EQ(v["nb_frames"], std::to_string(count));
    // Must stop the test when there is no audio stream: std::stod below throws on a text without a
    // number.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a["sample_rate"], "44100");
    // The tolerance is half a frame at 10 fps, so a sound track that is one whole frame too long
    // or too short fails.
    EXPECT_NEAR(std::stod(a["duration"]), count / 10.0, 0.05);
}

TEST(OfflineRender, TheSameSeedRepeatsToTheBitAndAnotherSeedDoesNot) {
    Fixture f;
    const std::string first = f.dir.file("first"), second = f.dir.file("second"), other = f.dir.file("other");
    // The end is exclusive: 2600 ms would be frame 26, so frames 0 to 25 are written. The count is
    // asserted for each folder, so the loop below compares only frames that exist.
    for (const auto& [dir, seed] : {std::pair{first, "21"}, std::pair{second, "21"}, std::pair{other, "22"}}) {
        const ProgramResult r = halcyone(plus(small(f, seed), {"--frames", dir, "--to", "2600"}));
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(countFrames(dir), 26);
    }
    int differing = 0;
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(frame(first, i), frame(second, i)) << "frame " << i;
        if (frame(first, i) != frame(other, i)) ++differing;
    }
    EXPECT_EQ(readWholeFile(first + "/sound.wav"), readWholeFile(second + "/sound.wav"));
    // Some frames may look alike under both seeds, so not all 26 have to differ, but at least 21
    // must.
    EXPECT_GT(differing, 20);
}

TEST(OfflineRender, APartOfTheTimeLineEqualsThoseFramesOfTheWhole) {
    Fixture f;
    const std::string whole = f.dir.file("whole"), part = f.dir.file("part");
    ProgramResult r = halcyone(plus(small(f, "5"), {"--frames", whole, "--to", "4000"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // 1550 ms lies between frames 15 and 16; 3200 ms is frame 32, the first not written.
    r = halcyone(plus(small(f, "5"), {"--frames", part, "--from", "1550", "--to", "3200"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // The first frame at or after 1550 ms is number 16, at 1600 ms, and the last before 3200 ms is
    // number 31, which makes 16 frames. The part numbers its files from 0 again, hence the shift
    // by 16 in the comparison.
    ASSERT_EQ(countFrames(part), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(frame(part, i), frame(whole, 16 + i)) << "frame " << 16 + i;
    const std::string wholeSound = readWholeFile(whole + "/sound.wav");
    const std::string partSound = readWholeFile(part + "/sound.wav");
    ASSERT_EQ(partSound.size(), 44u + 16u * 4410u * 4u);
    // Skips both 44-byte headers, since they describe sounds of different lengths, and starts 16 *
    // 17640 = 282240 bytes into the whole's samples. EXPECT_TRUE keeps that much binary data out
    // of a failure's message.
    EXPECT_TRUE(partSound.substr(44) == wholeSound.substr(44 + 16 * 4410 * 4, 16 * 4410 * 4));
}

TEST(OfflineRender, BadRequestsGiveOneLineAndLeaveNothing) {
    Fixture f;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> environment;
        int status;
        const char* message;
        std::string leftover;  // must not exist afterwards
    };
    const std::string noFolder = "/nonexistent-halcyone-dir/demo.mp4";
    // Status 2 goes with options that cannot be met, status 1 with files, folders or an ffmpeg
    // that fail. The window from 1010 to 1090 ms falls between frame 10 at 1000 ms and frame 11 at
    // 1100 ms, so it holds none. An empty leftover means that nothing is checked afterwards.
    const Case cases[] = {
        {"unwritable video",
         {"--render", noFolder},
         {},
         1,
         "cannot write /nonexistent-halcyone-dir/demo.mp4",
         noFolder},
        {"unwritable frames", {"--frames", "/proc/halcyone-frames"}, {}, 1, "/proc/halcyone-frames", ""},
        {"no ffmpeg",
         {"--render", f.dir.file("x.mp4")},
         {"PATH=/nonexistent-halcyone-bin"},
         1,
         "ffmpeg",
         f.dir.file("x.partial.mp4")},
        {"ffmpeg stops at once",
         {"--render", f.dir.file("v.mp4")},
         {"PATH=" + f.dir.file("fake-bin") + ":/usr/bin:/bin"},
         1,
         "ffmpeg stopped early (exit status 3)",
         f.dir.file("v.partial.mp4")},
        {"odd size", {"--render", f.dir.file("y.mp4"), "--size", "321x240"}, {}, 2, "even width", f.dir.file("y.mp4")},
        {"from after to",
         {"--frames", f.dir.file("z"), "--from", "3000", "--to", "2000"},
         {},
         2,
         "--from",
         f.dir.file("z")},
        {"frames over an earlier render", {"--frames", f.dir.file("old")}, {}, 1, "holds an earlier render", ""},
        {"no frame between from and to",
         {"--frames", f.dir.file("u"), "--from", "1010", "--to", "1090"},
         {},
         2,
         "no frame at 10 fps",
         f.dir.file("u")},
        {"from after the end",
         {"--frames", f.dir.file("w"), "--from", "60000"},
         {},
         2,
         "beyond the end",
         f.dir.file("w")},
    };
    // An ffmpeg that reads nothing and fails, found first on PATH.
    std::filesystem::create_directories(f.dir.file("fake-bin"));
    {
        // The inner block closes the stream, so the script is completely written before a render
        // tries to run it.
        std::ofstream fake(f.dir.file("fake-bin") + "/ffmpeg");
        fake << "#!/bin/sh\necho 'fake ffmpeg: giving up' >&2\nexit 3\n";
    }
    // A file made by ofstream has no execute permission, and without it the PATH search would not
    // run this script.
    std::filesystem::permissions(f.dir.file("fake-bin") + "/ffmpeg", std::filesystem::perms::owner_all);
    // One empty file under a frame's name is enough to make the folder count as an earlier render.
    std::filesystem::create_directories(f.dir.file("old"));
    { std::ofstream earlier(f.dir.file("old") + "/0000000.png"); }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--fps", "10", "--seed", "3", "--data", f.media};
        // The odd size case brings its own --size, so the usual one is left out there and the
        // option is given just once.
        if (std::string(c.what) != "odd size") args = plus(args, {"--size", "320x240"});
        const ProgramResult r = halcyone(plus(args, c.args), c.environment);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, c.status) << r.err;
        const size_t at = r.err.find(c.message);
        // Has to end the test when the message is missing: with npos, the search for the line's
        // start would run from the end of stderr and judge an unrelated line.
        ASSERT_NE(at, std::string::npos) << r.err;
        // The message is one line of its own.
        const size_t lineStart = r.err.rfind('\n', at);
        // Without a newline before the message, its line starts at 0, otherwise one past that
        // newline. The 10 is the length of "halcyone: ".
        EXPECT_EQ(r.err.compare(lineStart == std::string::npos ? 0 : lineStart + 1, 10, "halcyone: "), 0) << r.err;
        if (!c.leftover.empty()) {
            EXPECT_FALSE(fileExists(c.leftover));
        }
    }
}

TEST(OfflineRender, AnEmptyDataFolderRendersWithTheFallbackLengths) {
    ScratchDir dir;
    const std::string frames = dir.file("frames");
    std::filesystem::create_directories(dir.file("empty-data"));
    // Starting at 120 s skips nearly all of the two long songs. What remains is 3.5 to 6.5 s, or 7
    // to 13 frames at 2 fps, and the upper bound again leaves some room.
    const ProgramResult r = halcyone({"--size", "320x240", "--fps", "2", "--seed", "9", "--data",
                                      dir.file("empty-data"), "--frames", frames, "--from", "120000"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Two songs of 60 s: the demo ends between 123.5 and 126.5 s.
    const int count = countFrames(frames);
    EXPECT_GE(count, 7);
    EXPECT_LE(count, 15);
    EXPECT_NE(r.err.find("empty-data/"), std::string::npos) << r.err;  // the missing songs were named
}

TEST(OfflineRender, CtrlCKeepsAFinishedPartialVideo) {
    ScratchDir dir;
    const std::string video = dir.file("long.mp4");
    RunningProgram child;
    // Without media the songs fall back to a minute each: long enough to interrupt. One process,
    // which keeps the video so far (a render in parts keeps its finished parts: render_jobs_test).
    std::filesystem::create_directories(dir.file("none"));
    ASSERT_TRUE(child.start({HALCYONE_BINARY, "--jobs", "1", "--size", "320x240", "--fps", "10", "--seed", "4",
                             "--data", dir.file("none"), "--render", video}));
    // Progress on stderr shows that rendering is under way. A signal sent earlier could arrive
    // before there is any video to keep; the pause after it lets more frames go in.
    ASSERT_TRUE(child.waitForStderr(" frames ", 60000)) << child.err();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    child.signal(SIGINT);
    ASSERT_TRUE(child.wait(60000)) << child.err();
    // The shell's convention for a program ended by a signal: 128 + 2 = 130 for SIGINT.
    EXPECT_EQ(child.status(), 128 + SIGINT) << child.err();
    const std::string partial = dir.file("long.partial.mp4");
    EXPECT_NE(child.err().find("interrupted by SIGINT after"), std::string::npos) << child.err();
    EXPECT_NE(child.err().find(partial), std::string::npos) << child.err();
    // An interrupted render must not appear under the requested name, where it could be taken for
    // a complete one.
    EXPECT_FALSE(fileExists(video));
    StreamInfo v = streamOfType(probeStreams(partial), "video");
    // The kept file has to be readable as a video, not merely exist. Stopping here also spares
    // std::stoi an empty text, on which it throws.
    ASSERT_FALSE(v.empty()) << child.err();
    EXPECT_GT(std::stoi(v["nb_frames"]), 0);
}

TEST(OfflineRender, NoMusicGivesASilentTrackOfTheFramesLength) {
    Fixture f;
    const std::string frames = f.dir.file("frames");
    // The songs are present in the data folder, so the silence comes from --no-music and not from
    // missing media.
    const ProgramResult r = halcyone(plus(small(f, "8"), {"--no-music", "--frames", frames, "--to", "1500"}));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(countFrames(frames), 15);
    const std::string sound = readWholeFile(frames + "/sound.wav");
    ASSERT_EQ(sound.size(), 44u + 15u * 4410u * 4u);
    // Silence in 16-bit samples is all zero bytes, so no other byte may follow the header. The
    // size check above makes sure there are samples to look at.
    EXPECT_EQ(sound.find_first_not_of('\0', 44), std::string::npos);
}

TEST(OfflineRender, EachContainerGetsCodecsItHolds) {
    Fixture f;
    struct Case {
        const char* name;
        const char* videoCodec;
        const char* audioCodec;
    };
    // Only the short window of a second: the codecs are what is checked.
    const Case cases[] = {{"part.webm", "vp9", "opus"}, {"part.MKV", "h264", "aac"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string video = f.dir.file(c.name);
        // The two times are written in different forms, decimal seconds and minutes with seconds,
        // unlike the plain milliseconds of the other tests. The upper case in part.MKV checks that
        // the ending's case doesn't matter.
        const ProgramResult r = halcyone(plus(small(f, "5"), {"--render", video, "--from", "1.5", "--to", "0:02.5"}));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<StreamInfo> streams = probeStreams(video);
        EXPECT_EQ(streamOfType(streams, "video")["codec_name"], c.videoCodec);
        EXPECT_EQ(streamOfType(streams, "video")["pix_fmt"], "yuv420p");
        EXPECT_EQ(streamOfType(streams, "audio")["codec_name"], c.audioCodec);
    }

    // Any other name is refused before anything is drawn.
    const ProgramResult r = halcyone(plus(small(f, "5"), {"--render", f.dir.file("demo.avi")}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(".mp4, .mov, .mkv or .webm"), std::string::npos) << r.err;
    // A render that starts names its seed on stderr, so the word's absence shows that the refusal
    // came before that.
    EXPECT_EQ(r.err.find("seed"), std::string::npos) << r.err;
    EXPECT_FALSE(fileExists(f.dir.file("demo.avi")));
    EXPECT_FALSE(fileExists(f.dir.file("demo.partial.avi")));
}
