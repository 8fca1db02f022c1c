#pragma once
// A video file written by the ffmpeg program: raw RGBA frames on its standard input and the sound as
// 32-bit float samples on a second pipe (its descriptor 3), both fed by this process as the render
// goes. ffmpeg is started from an argument vector, never through a shell.
//
// Both pipes are written without blocking, from queues: sound that ffmpeg does not want yet (its video
// encoder looks ahead a few dozen frames before the muxer asks for sound) waits here in memory, and
// a few frames wait while ffmpeg, opening its sound input, reads more sound than one frame brings.
// Blocking on either pipe alone would deadlock ffmpeg, which reads its inputs one at a time while
// opening them and then each on its own thread with a short queue.
//
// The file is written under a partial name beside the requested one (NAME.partial.EXT, or
// NAME.partial-N.EXT when an earlier render kept that one) and renamed when ffmpeg has finished it,
// so the requested name never holds half a video. An interrupted render keeps the partial file,
// closed properly by ffmpeg, under that partial name. Only a regular file (or nothing) at the
// requested name is ever replaced, and ffmpeg is handed the name as a plain file.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "io/staged_path.h"
#include "os/file_status.h"  // Required for: FileStatus

class ChildProcess;

struct VideoFormat {
    int width = 0;
    int height = 0;
    int fps = 60;
    int sampleRate = 44100;
    int channels = 2;
    // False: the file holds the picture alone (a part of a render, joined later with its sound);
    // no sound input is opened and writeSound() takes nothing.
    bool withSound = true;
    std::vector<std::string> extraArguments;  // output options added before the file's name
};

class FfmpegWriter {
public:
    FfmpegWriter();
    ~FfmpegWriter();  // abandons an unfinished file (see abandon())
    FfmpegWriter(const FfmpegWriter&) = delete;
    FfmpegWriter& operator=(const FfmpegWriter&) = delete;

    // "out.mp4" -> "out.partial.mp4"; "dir/out" -> "dir/out.partial"; n > 0: "out.partial-n.mp4".
    static std::string partialName(const std::string& path, int n = 0);
    // The output name as ffmpeg must see it to treat it as a file, whatever characters it holds.
    static std::string plainFileArgument(const std::string& path);

    // The program started; "ffmpeg" (looked up on PATH) unless changed before start().
    void setProgram(const std::string& program) { program_ = program; }
    // The argument vector start() uses, program name first (the sound input is named once start()
    // has made it).
    std::vector<std::string> arguments(const VideoFormat& format) const;

    // Checks that the name may be replaced and a partial file created beside it, then starts
    // ffmpeg. False with a one-line reason.
    bool start(const std::string& path, const VideoFormat& format, std::string* error);

    // Every call below that fails has stopped ffmpeg and removed the partial file already, unless it
    // says otherwise.

    // Queues interleaved float samples (frames x channels) and hands ffmpeg as many as it takes now.
    bool writeSound(const float* samples, std::int64_t frames, std::string* error);
    // One frame, rows bottom-up as glReadPixels gives them (ffmpeg flips them). The frame is copied
    // into a short queue; waits, feeding ffmpeg sound meanwhile, only while that queue is full.
    bool writeFrame(const unsigned char* rgba, std::string* error);

    // End of input: waits for ffmpeg to finish the file and moves it to its name. A file that is
    // empty or holds no video stream, or a name where another file came to stand meanwhile (a
    // render into the same name that finished first), is a failure that keeps the partial file.
    bool finish(std::string* error);
    // End of input after an interruption: ffmpeg finishes the file, which keeps its partial name.
    // *kept is that name (empty when ffmpeg failed and nothing usable is left).
    bool finishPartial(std::string* kept, std::string* error);
    // After an error: stops ffmpeg and removes the partial file.
    void abandon();

    const std::string& partialPath() const { return staged_.temporary(); }

private:
    void prepare(const std::string& path, const VideoFormat& format);
    bool claimPartial(std::string* error);
    // ffmpeg's pipes, then ffmpeg itself; false with a one-line reason.
    bool spawn(const VideoFormat& format, std::string* error);
    std::string soundInputArgument() const;
    void closeInput(int index);
    bool pump(size_t keepFrames, bool drainSound, std::string* error);
    bool flushAll(std::string* error);
    bool closeInputsAndWait(std::string* error);
    bool checkFinishedFile(std::string* error);
    std::string ffmpegMessage() const;
    std::string failure(const std::string& what) const;
    std::string stoppedEarly();

    std::string program_ = "ffmpeg";
    StagedPath staged_;                    // the requested name and its partial one
    FileStatus atStart_;                   // what stood at the requested name when the render began
    std::string outputFormat_;             // "-f" value when the name's extension cannot tell ffmpeg
    std::unique_ptr<ChildProcess> child_;  // while ffmpeg runs
    bool videoOpen_ = false;
    bool soundOpen_ = false;
    size_t frameBytes_ = 0;
    int channels_ = 2;
    bool withSound_ = true;
    size_t queueFrames_ = 2;
    std::deque<std::vector<unsigned char>> frames_;  // copies waiting for ffmpeg, front partly written
    size_t frameOffset_ = 0;
    std::vector<std::vector<unsigned char>> spare_;  // written frames' buffers, for reuse
    std::vector<unsigned char> sound_;
    size_t soundOffset_ = 0;
};
