#pragma once
// The sound track of a frame sequence as a WAV file: 16-bit PCM, the format every player and editor
// reads. Samples arrive as the mixer's interleaved floats, a frame's worth at a time.
#include <cstdint>
#include <string>

#include "io/staged_path.h"

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Writes to a temporary name beside path until close(), so path never holds half a file.
    bool open(const std::string& path, int sampleRate, int channels, std::string* error);
    // samples: frames x channels interleaved floats in [-1, 1]; beyond that they are clipped.
    bool write(const float* samples, std::int64_t frames, std::string* error);
    // Fills in the header's sizes and moves the file to its name.
    bool close(std::string* error);
    // After a failure elsewhere (a full disk): keeps only the first `frames` frames, or fewer when
    // fewer were written, as a complete file under its name. *kept is how many. Needs no more
    // space than the file already takes.
    bool keepFirst(std::int64_t frames, std::int64_t* kept, std::string* error);
    // Removes the unfinished file.
    void discard();

    // Frames wholly written to the file.
    std::int64_t framesWritten() const { return frames_; }

    // The 16-bit value written for one float sample: rounded to nearest, clipped to the range.
    static std::int16_t toPcm16(float sample);

private:
    bool writeHeaderAndCommit(std::string* error);

    int fd_ = -1;
    std::string path_;
    StagedPath staged_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
};
