// A render split into parts (--part K/N) and joined again (--join), through the real program and the
// real ffmpeg: short songs written at test time, tiny pictures, ten frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "offline/offline_output.h"
#include "support/halcyone_program.h"
#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_media.h"

namespace {

constexpr int kTimeoutMs = kProgramTimeoutMs;

// The seed is always passed because a part is refused without one. The size can be changed to make
// a part that does not fit the others.
std::vector<std::string> tiny(const ScratchMedia& m, const std::string& seed, const std::string& size = "160x120") {
    return {"--size", size, "--fps", "10", "--seed", seed, "--data", m.media};
}

// Counts up from frame 0 and stops at the first missing file, so a folder lacking frame 5 gives 5
// however many follow. Equal counts therefore also mean there is no gap.
int countFrames(const std::string& dir) {
    int n = 0;
    while (fileExists(dir + "/" + OfflineOutput::frameFileName(n))) ++n;
    return n;
}

// The sample data of a 16-bit WAV file written by the renderer (a 44-byte header).
std::string wavData(const std::string& path) { return readWholeFile(path).substr(44); }

// Counts newline characters, so a last line without its newline is not counted.
int linesIn(const std::string& text) {
    int n = 0;
    for (char ch : text) n += ch == '\n';
    return n;
}

// Decoded by ffmpeg: the sound as floats, the picture as RGBA frames (rows top-down).
std::string decodedSound(const std::string& video) {
    // The status is not looked at here: a failed decode shows only as empty or short output, so
    // callers also check the size.
    return runProgram({"ffmpeg", "-v", "error", "-i", video, "-map", "0:a", "-f", "f32le", "-"}, kTimeoutMs).out;
}
std::string decodedPictures(const std::string& video) {
    // Raw frames follow one another without headers, so frame i of a 160x120 video starts at byte
    // i * 76800.
    return runProgram({"ffmpeg", "-v", "error", "-i", video, "-map", "0:v", "-f", "rawvideo", "-pix_fmt", "rgba", "-"},
                      kTimeoutMs)
        .out;
}

// ffprobe's count of decoded frames and the duration of the video stream and of the file.
struct Counted {
    // A value of -1 stays where ffprobe printed no such key.
    long frames = -1;
    double videoSeconds = -1;
    double fileSeconds = -1;
};
// With nw=1 the section marks are gone and both durations arrive as plain "duration=" lines. The
// stream's comes before the file's, so their order is the only thing that tells them apart.
Counted countDecoded(const std::string& video) {
    const ProgramResult r = runProgram({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                        "-show_entries", "stream=nb_read_frames,duration:format=duration", "-of",
                                        "default=nw=1", video},
                                       kTimeoutMs);
    Counted c;
    std::istringstream lines(r.out);
    std::string line;
    bool inFormat = false;
    while (std::getline(lines, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "nb_read_frames") c.frames = std::atol(value.c_str());
        if (key == "duration") (inFormat ? c.fileSeconds : c.videoSeconds) = std::atof(value.c_str());
        // Set after the value is stored, so the first duration goes to the video stream and the
        // next to the file.
        if (key == "duration") inFormat = true;
    }
    return c;
}

// The mean absolute difference between two RGBA pictures of one size.
double difference(const unsigned char* a, const unsigned char* b, size_t bytes) {
    // The alpha bytes count towards the mean as well. The caller passes a length above zero, as
    // the sum is divided by it.
    double sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(bytes);
}

}  // namespace

// Every part is a separate run of the program writing into one shared folder, as parts rendered on
// several machines would be gathered. The PNG files must match byte for byte, with and without
// antialiasing.
TEST(RenderParts, FramesOfThreeAndSevenPartsEqualTheWholeRenderAtFsaa0And4) {
    const ScratchMedia m;
    for (const char* fsaa : {"0", "4"}) {
        SCOPED_TRACE(std::string("--fsaa ") + fsaa);
        const std::string whole = m.dir.file(std::string("whole-") + fsaa);
        ProgramResult r = halcyone(plus(tiny(m, "8"), {"--fsaa", fsaa, "--frames", whole}));
        ASSERT_EQ(r.status, 0) << r.err;
        const int frames = countFrames(whole);
        // More than 40 frames leaves over five per part on average even when there are seven.
        ASSERT_GT(frames, 40);
        for (int parts : {3, 7}) {
            SCOPED_TRACE(std::to_string(parts) + " parts");
            // A folder for each setting and split: frame names are the same in all of them, so
            // files from an earlier split would hide a missing frame.
            const std::string dir = m.dir.file("parts-" + std::string(fsaa) + "-" + std::to_string(parts));
            std::string sound;
            for (int k = 1; k <= parts; ++k) {
                const std::string part = std::to_string(k) + "/" + std::to_string(parts);
                r = halcyone(plus(tiny(m, "8"), {"--fsaa", fsaa, "--frames", dir, "--part", part}));
                ASSERT_EQ(r.status, 0) << r.err;
                const std::string name = std::to_string(k) + "-of-" + std::to_string(parts);
                // The header is stripped and the parts are taken in rising order, so the samples
                // can simply be appended.
                sound += wavData(dir + "/sound-" + name + ".wav");
                EXPECT_TRUE(fileExists(dir + "/part-" + name + ".txt"));
            }
            // Every frame exactly once, under the whole render's numbers, and the parts' sound in a
            // row is the whole's.
            ASSERT_EQ(countFrames(dir), frames);
            for (int i = 0; i < frames; ++i)
                ASSERT_EQ(readWholeFile(dir + "/" + OfflineOutput::frameFileName(i)),
                          readWholeFile(whole + "/" + OfflineOutput::frameFileName(i)))
                    << "frame " << i;
            EXPECT_EQ(sound, wavData(whole + "/sound.wav"));
        }
    }
}

// Renders one range three ways: as a whole video, as lossless PNG frames to measure against, and
// as three parts that are then joined. Sound and length must equal the whole video's, while
// pictures are compared by nearness because the encoding is lossy.
TEST(RenderParts, AVideoJoinedFromThreePartsIsTheWholeRenderToTheFrame) {
    const ScratchMedia m;
    // A range of the time line, so that the parts are cut from it rather than from 0.
    const std::vector<std::string> range = {"--from", "1000", "--to", "4300"};
    const std::string whole = m.dir.file("whole.mp4"), frames = m.dir.file("frames");
    ProgramResult r = halcyone(plus(plus(tiny(m, "9"), range), {"--render", whole}));
    ASSERT_EQ(r.status, 0) << r.err;
    r = halcyone(plus(plus(tiny(m, "9"), range), {"--frames", frames}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> parts;
    for (int k = 1; k <= 3; ++k) {
        // A quote and a space in a name must reach ffmpeg's list of parts intact.
        parts.push_back(m.dir.file(k == 2 ? "part two's.mp4" : "p" + std::to_string(k) + ".mp4"));
        r = halcyone(plus(plus(tiny(m, "9"), range), {"--render", parts.back(), "--part", std::to_string(k) + "/3"}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(streamOfType(probeStreams(parts.back()), "audio").empty()) << "a part holds no sound";
    }
    const std::string joined = m.dir.file("joined.mp4");
    // The parts are given as 3, 1, 2, so the join has to put them in order by what each one
    // records, not by its place in the command.
    r = halcyone({"--join", joined, parts[2], parts[0], parts[1], "--data", m.media});
    ASSERT_EQ(r.status, 0) << r.err;
    // One line means the join gave no warning.
    EXPECT_EQ(linesIn(r.err), 1) << r.err;
    EXPECT_FALSE(fileExists(m.dir.file("joined.partial.mp4")));

    const Counted a = countDecoded(whole), b = countDecoded(joined);
    // At 10 fps the frames from 1.0 s up to, but not including, 4.3 s are numbers 10 to 42 of the
    // time line, which makes 33.
    EXPECT_EQ(a.frames, 33);
    EXPECT_EQ(b.frames, a.frames);
    EXPECT_DOUBLE_EQ(b.videoSeconds, a.videoSeconds);
    EXPECT_DOUBLE_EQ(b.fileSeconds, a.fileSeconds);
    // Mixed once and encoded once, as in the whole render: no gap, no click at a seam.
    const std::string sound = decodedSound(whole);
    // Three seconds of two-channel floats take 1,058,400 bytes and the range lasts 3.3 s. Without
    // this check two failed decodes would compare equal as empty strings.
    EXPECT_GT(sound.size(), 3u * 44100 * 2 * 4);
    EXPECT_TRUE(decodedSound(joined) == sound) << "the joined file's sound differs from the whole render's";
    // The colour tags of the parts' pictures come through the copy.
    StreamInfo v = streamOfType(probeStreams(joined), "video");
    EXPECT_EQ(v["color_space"], "smpte170m");
    EXPECT_EQ(v["color_range"], "tv");

    // Around each seam (frames 11 and 22 begin parts 2 and 3) every decoded frame is nearest to the
    // whole render's frame of its number: none is missing or repeated.
    const std::string pictures = decodedPictures(joined);
    const size_t bytes = 160 * 120 * 4;
    ASSERT_EQ(pictures.size(), bytes * 33);
    for (int seam : {11, 22})
        for (int i = seam - 2; i <= seam + 1; ++i) {
            // The whole render's previous, own and next frame for number i. The PNG files are
            // numbered from the start of the range, as the decoded frames are, and i covers two
            // frames on either side of each seam: 9 to 12 and 20 to 23.
            PngPicture expected[3];
            for (int d = 0; d < 3; ++d)
                ASSERT_TRUE(readPng(frames + "/" + OfflineOutput::frameFileName(i - 1 + d), &expected[d]));
            const auto* got = reinterpret_cast<const unsigned char*>(pictures.data()) + bytes * size_t(i);
            const double here = difference(got, expected[1].rgba.data(), bytes);
            // A frame repeated at a seam would lie nearer to the previous picture, and a skipped
            // one would lie nearer to the next. Being strictly less also requires that
            // neighbouring frames differ.
            EXPECT_LT(here, difference(got, expected[0].rgba.data(), bytes)) << "frame " << i;
            EXPECT_LT(here, difference(got, expected[2].rgba.data(), bytes)) << "frame " << i;
        }
}

// Three good parts are rendered once, then each case spoils the set in one way: a part missing,
// doubled, foreign, damaged or unreadable, or other songs. The join must name the cause and leave
// the existing output as it was.
TEST(RenderParts, EveryBadSetIsRefusedWithOneLineAndTheOutputUntouched) {
    const ScratchMedia m;
    std::vector<std::string> p;
    for (int k = 1; k <= 3; ++k) {
        p.push_back(m.dir.file("p" + std::to_string(k) + ".mp4"));
        const ProgramResult r = halcyone(plus(tiny(m, "5"), {"--render", p.back(), "--part", std::to_string(k) + "/3"}));
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const std::string otherSeed = m.dir.file("seed6.mp4"), otherSize = m.dir.file("small.mp4");
    ASSERT_EQ(halcyone(plus(tiny(m, "6"), {"--render", otherSeed, "--part", "2/3"})).status, 0);
    ASSERT_EQ(halcyone(plus(tiny(m, "5", "128x96"), {"--render", otherSize, "--part", "2/3"})).status, 0);
    const std::string cut = m.dir.file("cut.mp4");
    {
        // Keeps the first two thirds of part 2. The stream is a temporary, so the file is closed
        // and complete before the join reads it.
        const std::string bytes = readWholeFile(p[1]);
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
    }
    const std::string text = m.dir.file("notes.mp4");
    std::ofstream(text) << "not a video\n";
    MediaFolderOptions longer = ScratchMedia::shortSongs();
    // Another song length makes media that differ from those the parts were rendered from.
    longer.songSeconds = 1.5;
    const ScratchMedia otherMedia(longer);

    const std::string out = m.dir.file("out.mp4");
    const struct {
        std::vector<std::string> parts;
        std::string says;
        std::string data;  // another media folder
    } cases[] = {
        {{p[0], p[2]}, "part 2 of 3 is missing", ""},
        {{p[0], p[1], p[0], p[2]}, "part 1 of 3 is given twice", ""},
        {{p[0], otherSeed, p[2]}, "seed6.mp4 is part 2 of 3 of another render than " + p[0] + ": seed 6, not 5", ""},
        {{p[0], otherSize, p[2]}, "size 128x96, not 160x120", ""},
        {{p[0], cut, p[2]}, "cut.mp4 is cut short", ""},
        {{p[0], text, p[2]}, "notes.mp4 is not a video", ""},
        {{p[0], m.dir.file("gone.mp4"), p[2]}, "cannot read " + m.dir.file("gone.mp4"), ""},
        {{m.media + "/1.mp3", p[1], p[2]}, "1.mp3 is not a video: it holds no video stream", ""},
        {{p[0], p[1], p[2]}, "are not those the parts were rendered from", otherMedia.media},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // Written anew for every case, so that each refusal is checked against the same earlier
        // file.
        std::ofstream(out) << "an earlier file";
        std::vector<std::string> args = {"--join", out};
        args.insert(args.end(), c.parts.begin(), c.parts.end());
        // An empty folder name in a case stands for the media the parts were rendered from.
        args.insert(args.end(), {"--data", c.data.empty() ? m.media : c.data});
        const ProgramResult r = halcyone(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(linesIn(r.err), 1) << r.err;
        EXPECT_EQ(readWholeFile(out), "an earlier file");
        for (const auto& entry : std::filesystem::directory_iterator(m.dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
    }
    // H.264 parts cannot go into WebM's VP9 as they stand.
    const ProgramResult r = halcyone({"--join", m.dir.file("out.webm"), p[0], p[1], p[2], "--data", m.media});
    // A refused join exits with 1, while the wrong use of --part in the next test exits with 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("name it .mp4, .mov or .mkv"), std::string::npos) << r.err;
    EXPECT_FALSE(fileExists(m.dir.file("out.webm")));
}

TEST(RenderParts, APartNeedsASeedAndFramesEnoughForEveryPart) {
    const ScratchMedia m;
    // Spelled out instead of using tiny(), which would supply the seed.
    ProgramResult r = halcyone({"--data", m.media, "--frames", m.dir.file("f"), "--part", "1/2"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "halcyone: --part needs --seed: every part of a render must draw the same run\n");
    // Ending at 400 ms leaves the frames at 0, 100, 200 and 300 ms, four in all, so five parts
    // cannot each have one.
    r = halcyone(plus(tiny(m, "3"), {"--to", "400", "--frames", m.dir.file("f"), "--part", "1/5"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--part 1/5: the time line holds 4 frames at 10 fps, fewer than the 5 parts"),
              std::string::npos)
        << r.err;
}

// A different driver is no reason to refuse a set, unlike a different seed or size: the join
// succeeds and names the drivers in a warning.
TEST(RenderParts, PartsDrawnByAnotherGlDriverAreJoinedWithAWarning) {
    const ScratchMedia m;
    std::vector<std::string> args = {"--join", m.dir.file("out.mp4")};
    for (int k = 1; k <= 3; ++k) {
        const std::string part = m.dir.file("p" + std::to_string(k) + ".mp4");
        // Mesa's other software rasteriser stands in for a GPU or another Mesa.
        std::vector<std::string> environment;
        // Only part 2 gets the variable; parts 1 and 3 draw with the default driver, which the
        // warning is expected to name as llvmpipe.
        if (k == 2) environment.push_back("GALLIUM_DRIVER=softpipe");
        const ProgramResult r = runProgram(
            plus({HALCYONE_BINARY}, plus(tiny(m, "5"), {"--fsaa", "0", "--render", part, "--part", std::to_string(k) + "/3"})),
            kTimeoutMs, environment);
        ASSERT_EQ(r.status, 0) << r.err;
        args.push_back(part);
    }
    args.insert(args.end(), {"--data", m.media});
    const ProgramResult r = halcyone(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("halcyone: warning: the parts were drawn by different GL drivers (part 1 of 3: llvmpipe"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("part 2 of 3: softpipe"), std::string::npos) << r.err;
    // The warning adds one line to the single line of an ordinary join.
    EXPECT_EQ(linesIn(r.err), 2) << r.err;
}
