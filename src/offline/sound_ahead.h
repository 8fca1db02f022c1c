#pragma once
// The sound of a render in parts, mixed and encoded on a thread of its own while the parts render,
// so that the join at the end copies it instead of encoding it after the last part. It is the mix
// and the encoder a join would use, into a file of the output's own container: the joined file's
// sound is the same to the sample.
//
// While it runs, nothing else in this process may set up a run: the mix sets up the run from its
// seed, as a render does.
#include <atomic>
#include <string>
#include <thread>

#include "io/staged_path.h"       // Required for: StagedPath
#include "offline/range_sound.h"  // Required for: RangeRequest, FrameSpan
#include "os/child_process.h"     // Required for: ChildProcess

class SoundAhead {
public:
    SoundAhead() = default;
    ~SoundAhead();  // stop()
    SoundAhead(const SoundAhead&) = delete;
    SoundAhead& operator=(const SoundAhead&) = delete;

    // Starts encoding the span's sound into `file` (sound alone, in the container its name asks
    // for), written under its partial name and renamed once whole. False with a one-line reason when
    // ffmpeg cannot be started.
    bool start(const RangeRequest& range, const FrameSpan& span, const std::string& file, std::string* error);
    // Waits for the end: true with the file whole, else false with the reason (empty when it was
    // interrupted).
    bool finish(std::string* error);
    // Ends the encoding at once; what it began is removed.
    void stop();

private:
    void run(RangeRequest range, FrameSpan span);

    ChildProcess child_;
    StagedPath staged_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    bool whole_ = false;
    std::string error_;
};
