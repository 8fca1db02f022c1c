#pragma once
// One mp3 song decoded on demand by libmpg123, always as 44.1 kHz interleaved stereo float whatever
// the file holds (mono is duplicated, other rates resampled). Not thread-safe: the mixer serialises
// access. Opening scans the whole file once, which gives the exact length and finds truncation.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;

class Mp3Stream {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    // The decoder library's version, as --version reports it.
    static std::string libraryVersion();

    // Null on failure, with a short reason (no file name) in *reason. Only a regular file is opened:
    // a FIFO or a device is refused from its type alone. A file that decodes only in part
    // (truncated, or a header that promises more than the file holds) opens, with a reason as a
    // warning in *warning.
    static std::unique_ptr<Mp3Stream> open(const std::string& path, std::string* reason, std::string* warning);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // Fills up to `frames` stereo frames; fewer means the song ended (or stopped decoding) there.
    std::size_t read(float* interleavedStereo, std::size_t frames);
    // Back to the first frame. False when the decoder cannot seek (the stream then counts as ended).
    bool rewind();

    std::int64_t lengthFrames() const { return lengthFrames_; }  // at kRate
    unsigned lengthMs() const { return lengthMs_; }              // truncated to whole milliseconds
    // Why the song stopped before its end, as a phrase ("decoding stopped early (...)", "the file
    // was cut short while playing"); empty while it has not. Only a code is kept while reading, so
    // that reading (from the audio callback) never allocates.
    std::string decodeError() const;

private:
    Mp3Stream() = default;
    mpg123_handle_struct* handle_ = nullptr;
    int fd_ = -1;  // the file libmpg123 reads; ours to close, after the handle
    std::int64_t lengthFrames_ = 0;
    unsigned lengthMs_ = 0;
    bool ended_ = false;
    int decodeError_ = 0;        // an mpg123 error code, 0 for none
    std::int64_t position_ = 0;  // frames read since the last rewind
    bool cutShort_ = false;      // the file ended well before the length its scan found
};
