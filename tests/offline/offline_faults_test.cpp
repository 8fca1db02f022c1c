// Faults a careless or hostile user meets, through the real program with real files and real
// signals: each ends with one line naming its cause, nothing hangs and nothing already written is
// lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "io/ffmpeg_writer.h"
#include "media/jpeg_writer.h"
#include "offline/offline_output.h"
#include "shell/media_paths.h"
#include "support/damaged_media.h"
#include "support/media_folder.h"
#include "support/media_probe.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"
#include "support/scratch_media.h"

namespace {

// Runs the built program as a child process for each case and judges it by its exit status, its
// stderr text and the files it leaves on disk. Cases that need only the end result go through
// halcyone(), which returns once the program has ended. The signal cases drive a RunningProgram
// instead, because they must see a known piece of stderr before they send the signal. Every test
// works in a scratch folder of its own, and the counting helpers reduce stderr and frame folders
// to numbers that can be compared.
constexpr int kTimeoutMs = 240000;

// Callers pass only the options. The list is taken by value, so putting the program's path in
// front changes this copy alone.
ProgramResult halcyone(std::vector<std::string> args) {
    args.insert(args.begin(), HALCYONE_BINARY);
    return runProgram(args, kTimeoutMs);
}

// A failed ASSERT_NE returns from this helper only, which is why it has to return void; the
// calling test records the failure and carries on.
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    // data() of an empty vector may be null, so an empty file is made by opening and closing
    // alone.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Counts up from frame 0 and stops at the first missing name, so the result is the length of the
// unbroken run: with frames 0, 1 and 3 present it is 2.
int countFrames(const std::string& dir) {
    int n = 0;
    while (fileExists(dir + "/" + OfflineOutput::frameFileName(n))) ++n;
    return n;
}

// Lines of text that begin with `start` and hold `part`.
int countLinesWith(const std::string& text, const std::string& start, const std::string& part) {
    int n = 0;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        // A last line without a newline still counts: end becomes the text's size, and from then
        // moves past it and ends the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(from, end - from);
        // rfind with position 0 can match only at the very beginning, which makes it a prefix
        // test.
        if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos) ++n;
        from = end + 1;
    }
    return n;
}

// Counts occurrences rather than lines: two in one line give 2. The search resumes one character
// after each hit, so overlapping hits count as well.
int countLines(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A media folder that holds nothing: the songs fall back to their default lengths, no cards.
std::string emptyFolder(const ScratchDir& dir) {
    // May be called again with the same dir, as the loop over refused targets does; mkdir then
    // fails because the folder exists, and the path is just as good.
    const std::string path = dir.file("empty");
    ::mkdir(path.c_str(), 0755);
    return path;
}

// Knows just the three signals used here: any number other than SIGINT or SIGTERM comes out as
// SIGHUP.
std::string signalName(int number) { return number == SIGINT ? "SIGINT" : number == SIGTERM ? "SIGTERM" : "SIGHUP"; }

// The data folder's sound bytes for `frames` frames at 10 fps: 4410 stereo 16-bit frames each.
constexpr std::uintmax_t kWavBytesPerFrameAt10 = 4410 * 4;

}  // namespace

TEST(OfflineFaults, EachSignalStopsARenderAndKeepsWhatWasWritten) {
    const struct {
        int signal;
        bool video;
    } cases[] = {{SIGINT, true}, {SIGTERM, true}, {SIGHUP, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(signalName(c.signal));
        ScratchDir dir;
        const std::string out = dir.file(c.video ? "long.mp4" : "frames");
        RunningProgram child;
        // Without media the songs fall back to a minute each: long enough to interrupt. One process,
        // which keeps what it wrote (a render in parts keeps its finished parts: render_jobs_test).
        ASSERT_TRUE(child.start({HALCYONE_BINARY, "--jobs", "1", "--size", "160x120", "--fps", "10", "--seed", "4",
                                 "--data", emptyFolder(dir), c.video ? "--render" : "--frames", out}));
        // The signal must not come before there is something to keep, as the checks below want at
        // least one frame; hence the wait for this text and then a further second.
        ASSERT_TRUE(child.waitForStderr(" frames ", 60000)) << child.err();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        child.signal(c.signal);
        ASSERT_TRUE(child.wait(60000)) << child.err();
        // The shell's convention for death by signal, here as a plain exit status: 130 for SIGINT,
        // 143 for SIGTERM, 129 for SIGHUP.
        EXPECT_EQ(child.status(), 128 + c.signal) << child.err();
        EXPECT_EQ(countLines(child.err(), "halcyone: interrupted by " + signalName(c.signal) + " after "), 1)
            << child.err();
        if (c.video) {
            // An interrupted video stays under its partial name. The name that was asked for must
            // not exist, so a cut-off file can't pass for a whole one.
            const std::string partial = dir.file("long.partial.mp4");
            EXPECT_NE(child.err().find(partial), std::string::npos) << child.err();
            EXPECT_FALSE(fileExists(out));
            StreamInfo v = streamOfType(probeStreams(partial), "video");
            ASSERT_FALSE(v.empty()) << child.err();
            EXPECT_GT(std::stoi(v["nb_frames"]), 0);
        } else {
            // The sound runs to the end of the last frame kept.
            const int frames = countFrames(out);
            EXPECT_GT(frames, 0);
            // Exact on purpose: at 17640 bytes a frame, 10 kept frames call for 176444 bytes, and
            // sound that stops early or runs on fails.
            EXPECT_EQ(std::filesystem::file_size(out + "/sound.wav"), 44 + frames * kWavBytesPerFrameAt10);
        }
    }
}

TEST(OfflineFaults, ASignalDuringStartUpEndsItAtOnceWritingNothing) {
    // The songs are short and the folder comes without pictures, so that the slow ones written
    // below are what start-up spends its time on.
    MediaFolderOptions songsOnly = ScratchMedia::shortSongs();
    songsOnly.pictures = false;
    const ScratchMedia scratch(songsOnly);
    const ScratchDir& dir = scratch.dir;
    const std::string& media = scratch.media;
    std::string error;
    // Pictures of the largest usable size, noise so that they decode slowly: loading takes seconds.
    std::vector<unsigned char> noise(size_t(2048) * 2048 * 3);
    unsigned seed = 1;
    // The unsigned product wraps modulo 2^32 by definition. The byte is taken from bits 16 to 23,
    // since the lowest bits of such a sequence repeat after short cycles; the first is 198. The
    // fixed seed gives the same pictures in each run.
    for (unsigned char& v : noise) v = (unsigned char)((seed = seed * 1103515245u + 12345u) >> 16);
    for (const char* name : kPictureFiles)
        ASSERT_TRUE(writeJpeg(media + "/" + name, noise.data(), 2048, 2048, 3, JpegOptions(), &error)) << error;

    for (int number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalName(number));
        const std::string video = dir.file("never.mp4");
        RunningProgram child;
        // One process, whose start-up loads the pictures.
        ASSERT_TRUE(child.start({HALCYONE_BINARY, "--jobs", "1", "--size", "160x120", "--fps", "10", "--seed", "4",
                                 "--data", media, "--render", video}));
        // The signal has to fall inside start-up: after the seed line, which the full stderr below
        // must begin with, and before the pictures are loaded.
        ASSERT_TRUE(child.waitForStderr("halcyone: seed 4", 60000)) << child.err();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        child.signal(number);
        ASSERT_TRUE(child.wait(60000)) << child.err();
        EXPECT_EQ(child.status(), 128 + number) << child.err();
        // Compares the whole of stderr, so one additional line, such as a complaint about a
        // picture, fails the test.
        EXPECT_EQ(child.err(), "halcyone: seed 4\nhalcyone: stopped by " + signalName(number) +
                                   " during start-up; nothing was written\n");
        EXPECT_FALSE(fileExists(video));
        EXPECT_FALSE(fileExists(dir.file("never.partial.mp4")));
    }
}

TEST(OfflineFaults, BadMediaIsNamedOnceAndTheRunGoesOn) {
    ScratchDir dir;
    const std::vector<unsigned char> absurd = songClaimingAbsurdLength();
    const struct {
        const char* kind;
        const char* reason;  // in the line naming each song
    } cases[] = {
        {"fifo", "it is a named pipe (FIFO), not a file"},  // opening it to read would block for ever
        {"device", "it is a device, not a file"},           // /dev/zero: endless
        {"absurd", "its header promises more audio than the file can hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string media = dir.file(std::string("media-") + c.kind);
        std::filesystem::create_directories(media);
        // Every song file is damaged, so whichever two the run picks are bad ones.
        for (int i = 0; i < kSongFileCount; ++i) {
            const std::string song = media + "/" + songFileName(i);
            // The gtest macros are written to stand as an unbraced branch, so the else below still
            // pairs with this if.
            if (std::string(c.kind) == "fifo")
                ASSERT_EQ(mkfifo(song.c_str(), 0644), 0);
            else if (std::string(c.kind) == "device")
                std::filesystem::create_symlink("/dev/zero", song);
            else
                writeFile(song, absurd);
        }
        // The pictures, damaged each in its own way.
        for (const char* title : kTitlePictures) ASSERT_EQ(mkfifo((media + "/" + title).c_str(), 0644), 0);
        // The link's target is never created, so it dangles. kPartyPicture gets no entry at all,
        // which accounts for its plain "No such file or directory" below.
        std::filesystem::create_symlink(media + "/gone.jpg", media + "/" + kLogoPicture);
        writeFile(media + "/" + kCodePicture, jpegClaimingSide(16384));
        std::filesystem::create_directory(media + "/" + kMusicPicture);
        const std::string frames = dir.file(std::string("frames-") + c.kind);
        const ProgramResult r = halcyone(
            {"--size", "160x120", "--fps", "2", "--seed", "5", "--data", media, "--frames", frames, "--to", "1000"});
        ASSERT_EQ(r.status, 0) << r.err;
        // At 2 frames per second the first 1000 ms hold the frames at 0 and 500 ms.
        EXPECT_EQ(countFrames(frames), 2);
        EXPECT_EQ(countLinesWith(r.err, "halcyone: song \"" + media + "/", c.reason), 2) << r.err;  // the run's two
        const struct {
            std::string name;
            const char* reason;
        } pictures[] = {
            {kLogoPicture, "it is a link to a file that does not exist"},
            {kCodePicture, "its header claims 16384x16384 pixels"},
            {kMusicPicture, "it is a folder"},
            {kPartyPicture, "No such file or directory"},
        };
        for (const auto& p : pictures)
            EXPECT_EQ(countLines(r.err, "picture \"" + media + "/" + p.name + "\": cannot be "), 1) << p.name << "\n"
                                                                                                    << r.err;
        for (const auto& p : pictures) EXPECT_NE(r.err.find(p.reason), std::string::npos) << p.name;
        // The prefix stops at "/title" because the test doesn't fix which title is taken. All of
        // them are FIFOs, yet exactly one line may appear.
        EXPECT_EQ(
            countLinesWith(r.err, "halcyone: picture \"" + media + "/title", "(FIFO), not a file; it is left out"),
            1)
            << r.err;  // the run's title
    }
}

TEST(OfflineFaults, OutputTargetsThatAreNotFilesAreRefusedBeforeAnythingIsLoaded) {
    ScratchDir dir;
    // This file is the target of link.mp4; its four bytes would be lost if the program wrote
    // through the link.
    writeFile(dir.file("real.mp4"), {'k', 'e', 'e', 'p'});
    ASSERT_EQ(mkfifo(dir.file("fifo.mp4").c_str(), 0644), 0);
    std::filesystem::create_symlink(dir.file("real.mp4"), dir.file("link.mp4"));
    std::filesystem::create_directory(dir.file("folder.mp4"));
    const struct {
        std::string path;
        const char* what;
    } cases[] = {
        {"/dev/null", "a device"},
        {dir.file("fifo.mp4"), "a named pipe (FIFO)"},
        {dir.file("link.mp4"), "a symbolic link"},
        {dir.file("folder.mp4"), "a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // One process: its first line is the seed (parts refuse these before drawing one: render_jobs_test).
        const ProgramResult r = halcyone(
            {"--jobs", "1", "--size", "160x120", "--seed", "6", "--data", emptyFolder(dir), "--render", c.path});
        EXPECT_EQ(r.status, 1);
        // The seed, then the one line: no song was looked for, nothing was drawn.
        EXPECT_EQ(r.err, "halcyone: seed 6\nhalcyone: cannot write " + c.path + ": it is " + c.what +
                             ", and only a regular file there is ever replaced\n");
        EXPECT_FALSE(fileExists(FfmpegWriter::partialName(c.path)));
    }
    std::error_code ignored;
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.mp4")));
    // is_symlink examines the link itself and doesn't follow it, so a link replaced by a regular
    // file would be noticed.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.mp4")));
    EXPECT_EQ(readWholeFile(dir.file("real.mp4")), "keep");
}

TEST(OfflineFaults, AKeptPartSurvivesTheNextRenderToTheSameName) {
    ScratchDir dir;
    const std::string video = dir.file("clip.mp4");
    // Stands for what an earlier, interrupted render left. The new render must neither overwrite
    // it nor leave a numbered partial file of its own.
    writeFile(FfmpegWriter::partialName(video), {'o', 'l', 'd'});
    const ProgramResult r = halcyone({"--size", "160x120", "--fps", "5", "--seed", "7", "--data", emptyFolder(dir),
                                      "--render", video, "--to", "600"});
    ASSERT_EQ(r.status, 0) << r.err;
    // At 5 frames per second, 600 ms hold the frames at 0, 200 and 400 ms.
    EXPECT_EQ(streamOfType(probeStreams(video), "video")["nb_frames"], "3");
    EXPECT_EQ(readWholeFile(FfmpegWriter::partialName(video)), "old");
    EXPECT_FALSE(fileExists(FfmpegWriter::partialName(video, 1)));
}

TEST(OfflineFaults, AFullDiskKeepsTheWholeFramesAndTheirSound) {
    if (geteuid() != 0) GTEST_SKIP() << "a small full file system needs a tmpfs mount, which needs root";
    ScratchDir dir;
    const std::string mountPoint = dir.file("small-disk");
    std::filesystem::create_directory(mountPoint);
    // 96k is 98304 bytes, while the sound of six frames alone takes 105884. The disk therefore
    // fills long before the 200 frames asked for, with five at most kept.
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=96k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const std::string frames = mountPoint + "/frames";
    // One process, which keeps the frames written before the disk filled.
    const ProgramResult r = halcyone({"--jobs", "1", "--size", "160x120", "--fps", "10", "--seed", "8", "--data",
                                      emptyFolder(dir), "--frames", frames, "--to", "20000"});
    // Everything is read before the unmount, which takes the files away, and checked after it, so
    // that a failing ASSERT can't return with the file system still mounted.
    const int kept = countFrames(frames);
    const bool hasSound = fileExists(frames + "/sound.wav");
    const std::uintmax_t soundBytes = hasSound ? std::filesystem::file_size(frames + "/sound.wav") : 0;
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(frames))
        if (entry.path().extension() == ".tmp") leftovers.push_back(entry.path());
    // MNT_DETACH takes the mount out of the tree at once, even if something still holds it busy.
    umount2(mountPoint.c_str(), MNT_DETACH);

    EXPECT_EQ(r.status, 1);
    const std::string last = r.err.substr(r.err.rfind("halcyone: "));
    // Only the folder is fixed; which file in it met the full disk is left open.
    EXPECT_EQ(last.rfind("halcyone: cannot write " + frames + "/", 0), 0u) << last;
    EXPECT_NE(last.find(": No space left on device; the first " + std::to_string(kept) +
                        " frames and their sound are kept in " + frames),
              std::string::npos)
        << last;
    EXPECT_EQ(countLines(r.err, "No space left on device"), 1) << r.err;
    EXPECT_GT(kept, 0);
    ASSERT_TRUE(hasSound);
    EXPECT_EQ(soundBytes, 44 + kept * kWavBytesPerFrameAt10);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(leftovers.empty()) << leftovers.front();
}
