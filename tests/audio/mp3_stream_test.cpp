// Decoding as the mixer sees it: exact lengths whatever the file's rate, channels and bit rate mode,
// and the decoder's output lined up with what was encoded.
#include "audio/mp3_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "support/song_files.h"

TEST(Mp3Stream, LengthIsExactToTheMillisecond) {
    struct Case {
        const char* name;
        int rate, channels;
        bool vbr;
        std::size_t frames;
    };
    const Case cases[] = {
        {"cbr", 44100, 2, false, 44100 * 5 + 1234},   // 5027.98 ms
        {"vbr", 44100, 2, true, 44100 * 4 + 20000},   // 4453.51 ms
        {"mono", 44100, 1, false, 44100 * 3 + 4409},  // 3099.98 ms
        {"48k", 48000, 2, false, 48000 * 3 + 4799},   // 3099.98 ms
        {"short", 44100, 2, false, 441 * 7},          // 70 ms: shorter than the encoder's delay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mp3Options options;
        options.sampleRate = c.rate;
        options.channels = c.channels;
        options.vbr = c.vbr;
        const std::string path =
            writeSong(std::string(c.name) + ".mp3", cosineFrames(c.frames, c.channels, c.rate, 1000.0, 0.5), options);
        std::string reason, warning;
        auto stream = Mp3Stream::open(path, &reason, &warning);
        ASSERT_NE(stream, nullptr) << reason;
        EXPECT_EQ(warning, "");
        EXPECT_EQ(stream->lengthMs(), static_cast<unsigned>(c.frames * 1000 / c.rate));
        const std::vector<float> all = decodeWhole(path);
        EXPECT_EQ(static_cast<std::int64_t>(all.size() / 2), stream->lengthFrames());
        if (c.rate == 44100) {
            EXPECT_EQ(stream->lengthFrames(), static_cast<std::int64_t>(c.frames));
        }
    }
}

// A song that loses its end while it plays (truncated in place, or to nothing) says so once it runs
// out; one played to its true end, whatever its rate, says nothing.
TEST(Mp3Stream, ASongCutShortWhilePlayingSaysSo) {
    struct Case {
        const char* name;
        int rate;
        double keepFraction;  // of the file's bytes left after the first second was read; < 0: untouched
        bool cutShort;
    };
    const Case cases[] = {
        {"to-nothing", 44100, 0.0, true},
        {"to-half", 44100, 0.5, true},
        {"whole", 44100, -1.0, false},
        {"whole-48k", 48000, -1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mp3Options options;
        options.sampleRate = c.rate;
        const std::string path = writeSong(std::string("cut-") + c.name + ".mp3",
                                           cosineFrames(std::size_t(c.rate) * 4, 2, c.rate, 440.0, 0.5), options);
        std::string reason, warning;
        auto stream = Mp3Stream::open(path, &reason, &warning);
        ASSERT_NE(stream, nullptr) << reason;
        ASSERT_TRUE(stream->rewind());
        std::vector<float> buffer(std::size_t(Mp3Stream::kRate) * 2);
        ASSERT_EQ(stream->read(buffer.data(), Mp3Stream::kRate), std::size_t(Mp3Stream::kRate));
        if (c.keepFraction >= 0.0) {
            const auto size = std::filesystem::file_size(path);
            std::filesystem::resize_file(path, static_cast<std::uintmax_t>(double(size) * c.keepFraction));
        }
        std::int64_t total = Mp3Stream::kRate;
        for (std::size_t got = 1; got > 0;) total += std::int64_t(got = stream->read(buffer.data(), 4096));
        EXPECT_EQ(stream->decodeError(), c.cutShort ? "the file was cut short while playing" : "");
        if (c.cutShort)
            EXPECT_LT(total, stream->lengthFrames());
        else
            EXPECT_EQ(total, stream->lengthFrames());
    }
}
