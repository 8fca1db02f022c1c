// Songs that cannot be played, or only in part: one clear warning naming the file, the length rule
// the run plan relies on, and no crash while the rest plays (sanitizers watch the decoding).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "audio/sound.h"
#include "support/damaged_media.h"
#include "support/song_files.h"

namespace {

enum class Expect { Unplayable, PlaysInPart };

struct BadSong {
    const char* name;
    Expect expect;
    const char* reasonPart;  // in the warning line
    bool audible = true;     // what decodes is loud enough to hear
};

// A 4-second song, then damaged as the case says.
std::string makeBadSong(const std::string& name) {
    const std::string path = tempSongPath(name + ".mp3");
    if (name == "missing") return path;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);  // made again for the run with music
    if (name == "text") {
        const std::string text = "This is a text file that happens to be named like a song.\n";
        writeBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
        return path;
    }
    if (name == "empty") {
        writeBytes(path, {});
        return path;
    }
    if (name == "device") return "/dev/zero";  // endless: reading it for a length would never end
    if (name == "fifo") {
        EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);  // opening it to read would wait for a writer
        return path;
    }
    if (name == "folder") {
        EXPECT_EQ(mkdir(path.c_str(), 0755), 0);
        return path;
    }
    if (name == "dangling_link") {
        EXPECT_EQ(symlink((path + ".gone").c_str(), path.c_str()), 0);
        return path;
    }
    if (name == "absurd_header") {
        writeBytes(path, songClaimingAbsurdLength());
        return path;
    }
    std::vector<unsigned char> bytes = readBytes(writeCosineSong(name + "_source.mp3", 4.0, 440.0, 0.5));
    if (name == "truncated") bytes.resize(bytes.size() / 2);
    if (name == "noise_inside") {
        std::mt19937 random(7);
        for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4000; ++i)
            bytes[i] = static_cast<unsigned char>(random());
    }
    writeBytes(path, bytes);
    return path;
}

const BadSong kBadSongs[] = {
    {"missing", Expect::Unplayable, "No such file"},
    {"dangling_link", Expect::Unplayable, "a link to a file that does not exist"},
    {"folder", Expect::Unplayable, "it is a folder"},
    {"fifo", Expect::Unplayable, "it is a named pipe (FIFO), not a file"},
    {"device", Expect::Unplayable, "it is a device, not a file"},
    {"text", Expect::Unplayable, "not an mp3"},
    {"empty", Expect::Unplayable, "empty"},
    {"truncated", Expect::PlaysInPart, "cut short"},
    {"noise_inside", Expect::PlaysInPart, "damaged"},
    {"absurd_header", Expect::PlaysInPart, "promises more audio than the file can hold", false},
};

}  // namespace

TEST(BadSongs, WarnOnceAndKeepTheLengthRuleWithAndWithoutMusic) {
    for (bool music : {false, true}) {
        if (music) {
            Sound::create();
            ASSERT_TRUE(Sound::initOffline());
        }
        for (const BadSong& bad : kBadSongs) {
            SCOPED_TRACE(std::string(bad.name) + (music ? " with music" : " without music"));
            const std::string path = makeBadSong(bad.name);
            Track track;
            ::testing::internal::CaptureStderr();
            const bool loaded = track.load(path.c_str());
            const std::string err = ::testing::internal::GetCapturedStderr();
            std::cerr << err;
            if (bad.expect == Expect::Unplayable) {
                EXPECT_FALSE(loaded);
                EXPECT_EQ(track.getLengthMs(), Track::kFallbackLengthMs);
            } else {
                EXPECT_EQ(loaded, music);  // without music nothing loads to play
                EXPECT_GT(track.getLengthMs(), 0u);
                EXPECT_LE(track.getLengthMs(), 4000u);
            }
            EXPECT_NE(err.find(path), std::string::npos);
            EXPECT_NE(err.find(bad.reasonPart), std::string::npos);
            EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1);

            // Whatever loaded plays what decodes, then silence: the channel stops, with no second
            // warning, and the spectrum goes on working.
            track.play();
            std::vector<float> out(1024 * 2), values(1024);
            double heard = 0, afterEnd = 0;
            ::testing::internal::CaptureStderr();
            for (int i = 0; i < 250; ++i) {
                Sound::mixOffline(out.data(), 1024);
                Sound::getSpectrum(&track, values.data(), 1024);
                for (float v : out) (i * 1024 < 44100 * 3 ? heard : afterEnd) += std::abs(v);
            }
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
            if (loaded && bad.audible) {
                EXPECT_GT(heard, 1000.0);
            }
            EXPECT_EQ(afterEnd, 0.0);
            track.release();
        }
        if (music) Sound::destroy();
    }
}
