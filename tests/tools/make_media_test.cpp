/*
 * Tests the media generator both through makeMediaSet, called in this process, and through the
 * make-media program, run as a child. The library tests decode the finished set and measure its
 * loudness, signal and pictures, or compare two runs byte for byte. The program tests check exit
 * status, messages and what remains on disk after a refusal or an interrupt. Each test works
 * inside its own scratch directory, so listing that directory reveals leftovers.
 */
#include "media/media_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <mpg123.h>

#include "media/credit_cards.h"
#include "media/mastering.h"
#include "shell/media_paths.h"
#include "support/jpeg_test_decode.h"
#include "support/running_program.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// ok becomes true only when the decoder reaches the end of the file, so a song that breaks off
// early keeps its samples but counts as failed.
struct DecodedSong {
    bool ok = false;
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
};

// Straight through libmpg123, independent of the demo's own sound layer.
DecodedSong decodeMp3(const std::string& path) {
    DecodedSong song;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return song;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clearing the format table and allowing one encoding guarantees 32-bit floats, which the cast
    // of the byte buffer below relies on.
    mpg123_format_none(handle);
    mpg123_format(handle, 44100, MPG123_STEREO | MPG123_MONO, MPG123_ENC_FLOAT_32);
    int encoding = 0;
    if (mpg123_open(handle, path.c_str()) == MPG123_OK &&
        mpg123_getformat(handle, &song.rate, &song.channels, &encoding) == MPG123_OK) {
        std::vector<unsigned char> buffer(65536);
        for (;;) {
            std::size_t bytes = 0;
            int result = mpg123_read(handle, buffer.data(), buffer.size(), &bytes);
            const float* floats = reinterpret_cast<const float*>(buffer.data());
            // The samples are stored before the result is examined, so data delivered together
            // with the final status is not lost.
            song.samples.insert(song.samples.end(), floats, floats + bytes / sizeof(float));
            if (result == MPG123_DONE) {
                song.ok = true;
                break;
            }
            // A format notice is part of normal decoding and the loop carries on; other results
            // end it with ok still false.
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return song;
}

// An unreadable file gives an empty vector, so two missing files would compare equal; callers
// compare the name lists first.
std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    std::error_code ec;
    // With the error code, a directory that cannot be opened yields an empty set instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dir, ec)) names.insert(entry.path().filename().string());
    return names;
}

bool makeSet(const std::string& dir, const MediaSetOptions& options) {
    std::string error;
    bool made = makeMediaSet(dir, options, nullptr, &error);
    // The reason is recorded here, and the returned bool lets the caller's ASSERT stop the test.
    EXPECT_TRUE(made) << error;
    return made;
}

// status stays -1 when the program did not start or did not finish in time, which matches none of
// the exit codes expected below.
struct ToolRun {
    int status = -1;
    std::string errors;
};

// Runs make-media through the tests' one program starter; whileRunning may signal it meanwhile.
ToolRun runMakeMedia(const std::vector<std::string>& args, void (*whileRunning)(RunningProgram&) = nullptr) {
    ToolRun run;
    std::vector<std::string> argv = {MAKE_MEDIA_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    RunningProgram child;
    if (!child.start(argv)) return run;
    // The hook runs between start and wait and is outside the one-minute limit, so it has to end
    // by itself.
    if (whileRunning) whileRunning(child);
    // No test may hang: the tool is killed after a minute.
    if (child.wait(60000)) run.status = child.status();
    run.errors = child.err();
    return run;
}

}  // namespace

TEST(MakeMedia, ShortSetIsCompleteDecodesAndIsMasteredLoud) {
    ScratchDir scratch;
    const std::string dir = scratch.file("data");
    MediaSetOptions options;
    // Two seconds at 44100 Hz are the 88200 frames used in the checks below.
    options.seconds = 2.0;
    ASSERT_TRUE(makeSet(dir, options));

    // Exactly the files the demo reads.
    std::set<std::string> expected;
    for (int i = 0; i < kSongFileCount; ++i) expected.insert(songFileName(i));
    expected.insert(std::begin(kPictureFiles), std::end(kPictureFiles));
    ASSERT_EQ(namesIn(dir), expected);
    EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"data"}) << "the temporary folder stayed behind";

    for (int i = 0; i < kSongFileCount; ++i) {
        SCOPED_TRACE(songFileName(i));
        const DecodedSong song = decodeMp3(dir + "/" + songFileName(i));
        ASSERT_TRUE(song.ok);
        EXPECT_EQ(song.rate, 44100);
        ASSERT_EQ(song.channels, 2);
        EXPECT_EQ(song.samples.size(), 2u * 88200u);  // the LAME header lets the decoder drop the padding
        const double loudness = integratedLoudness(song.samples.data(), song.samples.size() / 2, 2, 44100);
        EXPECT_GE(loudness, -14.0);
        EXPECT_LE(loudness, -9.0);
        // Loudness is measured over both channels together, so a silent side could go unnoticed.
        // The RMS of each channel is therefore checked separately.
        double sumLeft = 0.0, sumRight = 0.0;
        for (std::size_t i = 0; i + 1 < song.samples.size(); i += 2) {
            sumLeft += song.samples[i] * song.samples[i];
            sumRight += song.samples[i + 1] * song.samples[i + 1];
        }
        EXPECT_GT(std::sqrt(sumLeft / 88200.0), 0.05);
        EXPECT_GT(std::sqrt(sumRight / 88200.0), 0.05);
    }

    bool sawWide = false, sawSquarePowerOfTwo = false;
    for (const CardSpec& card : sampleCards()) {
        SCOPED_TRACE(card.fileName);
        const DecodedJpeg picture = decodeJpegForTest(dir + "/" + card.fileName);
        ASSERT_TRUE(picture.ok);
        EXPECT_EQ(picture.width, card.width);
        EXPECT_EQ(picture.height, card.height);
        EXPECT_EQ(picture.components, 3);  // the demo's loader expects colour JPEGs
        sawWide |= picture.width == 512 && picture.height == 256;
        // A power of two shares no bit with its predecessor: 256 & 255 is 0, while 96 & 95 is 64.
        sawSquarePowerOfTwo |= picture.width == picture.height && (picture.width & (picture.width - 1)) == 0;
        // White letters on black: mostly dark, with some full white.
        long bright = 0, dark = 0;
        // This counts colour bytes, not pixels, and total is in the same unit. More than 2 percent
        // must be above 230 and more than half below 20.
        for (unsigned char value : picture.pixels) {
            bright += value > 230;
            dark += value < 20;
        }
        const long total = static_cast<long>(picture.pixels.size());
        EXPECT_GT(bright, total / 50);
        EXPECT_GT(dark, total / 2);
    }
    EXPECT_TRUE(sawWide);
    EXPECT_TRUE(sawSquarePowerOfTwo);
}

TEST(MakeMedia, RunsGiveIdenticalBytesWhateverTheThreads) {
    ScratchDir scratch;
    MediaSetOptions options;
    options.seconds = 2.0;
    // The songs are listed out of order, and one thread is compared with three, so neither the
    // scheduling nor the order of work may reach the output.
    options.songs = {3, 1, 6};
    options.threads = 1;
    ASSERT_TRUE(makeSet(scratch.file("first"), options));
    options.threads = 3;
    ASSERT_TRUE(makeSet(scratch.file("second"), options));
    const std::set<std::string> names = namesIn(scratch.file("first"));
    ASSERT_EQ(names, namesIn(scratch.file("second")));
    // Choosing songs does not reduce the pictures: the set holds three songs and every card.
    EXPECT_EQ(names.size(), 3u + sampleCards().size());
    for (const std::string& name : names)
        EXPECT_TRUE(fileBytes(scratch.file("first/" + name)) == fileBytes(scratch.file("second/" + name))) << name;
}

TEST(MakeMedia, RefusesFoldersItCannotOrMustNotWriteAndLeavesThemAsTheyWere) {
    ScratchDir scratch;
    std::ofstream(scratch.file("file")) << "not a folder";
    fs::create_directory(scratch.file("full"));
    std::ofstream(scratch.file("full/mine.txt")) << "the user's";
    struct Case {
        std::string dir;
        std::string reason;
    };
    // In order: the parent is a regular file, the parent does not exist, the target itself is a
    // file, and the target already has content.
    const Case cases[] = {
        {scratch.file("file/data"), "Not a directory"},
        {scratch.file("missing/data"), "No such file or directory"},
        {scratch.file("file"), "not a folder"},
        {scratch.file("full"), "not empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        const ToolRun run = runMakeMedia({c.dir, "--seconds", "1", "--songs", "1"});
        EXPECT_EQ(run.status, 1);
        // Position 0 means the message starts with the program's name.
        EXPECT_EQ(run.errors.find("make-media: "), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
        // Exactly one newline means the error is a single line.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
    // Only the two entries made above may remain, so neither a target nor a temporary folder was
    // left by the refused runs.
    EXPECT_EQ(namesIn(scratch.path()), (std::set<std::string>{"file", "full"}));
    EXPECT_EQ(namesIn(scratch.file("full")), std::set<std::string>{"mine.txt"});

    // There are eleven songs, so 12 is a usage error. It exits with 2, unlike the 1 for a folder
    // that cannot be used.
    const ToolRun usage = runMakeMedia({scratch.file("data"), "--songs", "12"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.errors.find("--songs"), std::string::npos) << usage.errors;
}

TEST(MakeMedia, AnInterruptedRunLeavesNoFolderBehind) {
    ScratchDir scratch;
    // The hook is a plain function pointer, so the lambda may not capture; a static variable can
    // be used inside it without a capture.
    static std::string watched;
    watched = scratch.path();
    // Interrupt once the temporary folder holds the first pictures, while the songs are rendering.
    auto interrupt = [](RunningProgram& child) {
        // Polls for at most 300 steps of 20 ms, about six seconds, then sends the signal whether
        // or not the folder has appeared.
        for (int waited = 0; waited < 300; ++waited) {
            bool started = false;
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(watched, ec))
                started |= entry.path().filename().string().find("data.partial-") == 0;
            if (started) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        child.signal(SIGINT);
    };
    // Twenty-second songs keep the program busy long enough for the signal to arrive in the middle
    // of the work.
    const ToolRun run = runMakeMedia({scratch.file("data"), "--seconds", "20"}, interrupt);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("make-media: interrupted"), std::string::npos) << run.errors;
    // Both the target and the temporary folder must be gone.
    EXPECT_TRUE(namesIn(scratch.path()).empty());
}

TEST(MakeMedia, HelpAndVersionSpeakUnderTheNameItWasStartedBy) {
    ScratchDir scratch;
    const std::string installed = scratch.file("halcyone-make-media");
    // The link runs the same binary under another name, so any difference in the output comes from
    // the name it was started by.
    std::filesystem::create_symlink(MAKE_MEDIA_BINARY, installed);
    struct Case {
        std::string program;
        std::string name;
    };
    for (const Case& c : {Case{MAKE_MEDIA_BINARY, "make-media"}, Case{installed, "halcyone-make-media"}}) {
        SCOPED_TRACE(c.name);
        const ProgramResult help = runProgram({c.program, "--help"}, 60000);
        EXPECT_EQ(help.status, 0);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(help.out.rfind("Usage: " + c.name + " DIR [OPTION]...\n", 0), 0u) << help.out;
        std::istringstream lines(help.out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
        // The help names every file the demo reads.
        for (const char* picture : kPictureFiles) EXPECT_NE(help.out.find(picture), std::string::npos) << picture;
        EXPECT_NE(help.out.find(songFileName(0) + " .. " + songFileName(kSongFileCount - 1)), std::string::npos);

        const ProgramResult version = runProgram({c.program, "--version"}, 60000);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out.rfind(c.name + " " HALCYONE_VERSION "\n", 0), 0u) << version.out;
        EXPECT_NE(version.out.find("License: MIT"), std::string::npos) << version.out;

        const ProgramResult wrong = runProgram({c.program, "--bogus"}, 60000);
        EXPECT_EQ(wrong.status, 2);
        // The comparison is exact, so nothing else may appear on the error stream.
        EXPECT_EQ(wrong.err, c.name + ": unknown option '--bogus' (see " + c.name + " --help)\n");
    }
}
