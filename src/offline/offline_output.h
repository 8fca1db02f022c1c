#pragma once
// Where an offline render's frames and sound go: a video file through ffmpeg, numbered PNG files
// with a WAV file beside them, or nowhere (to measure the rendering alone).
#include <cstdint>
#include <string>
#include <vector>

#include "io/ffmpeg_writer.h"  // Required for: VideoFormat, FfmpegWriter
#include "io/png_sequence.h"   // Required for: PngSequence
#include "io/wav_writer.h"     // Required for: WavWriter
#include "os/file_lock.h"      // Required for: FileLock

enum class OfflineOutputKind { None, Video, Frames };

// How one part of a render split into parts (--part) names what it writes: its frames keep the whole
// render's numbers, its sound and its claim on the folder are its own, so that every part can write
// into one folder; its video holds no sound (the join adds the sound of the whole).
struct OfflineOutputNaming {
    std::int64_t firstFrameIndex = 0;
    std::string soundFileName = "sound.wav";
    std::string claimFileName = ".halcyone-render.lock";
    bool videoOnly = false;
    bool part = false;  // one part of a render: what a failed part leaves is its render's to clear
    std::vector<std::string> videoArguments;  // ffmpeg output options added for the file (metadata)
};

class OfflineOutput {
public:
    // The WAV file written beside the frames.
    static constexpr const char* kSoundFileName = "sound.wav";
    // The file by which a render claims the folder it writes frames into, for as long as it runs.
    static constexpr const char* kClaimFileName = ".halcyone-render.lock";
    // "0000000.png" for frame 0.
    static std::string frameFileName(std::int64_t index);

    // Checks the destination and opens it. False with a one-line reason.
    bool open(OfflineOutputKind kind, const std::string& path, const VideoFormat& format, std::string* error,
              const OfflineOutputNaming& naming = OfflineOutputNaming());
    bool writeSound(const float* samples, std::int64_t frames, std::string* error);
    // rgba: the frame's rows bottom-up, alpha 255. The frame's sound begins where the sound written
    // so far ends.
    bool writeFrame(const unsigned char* rgba, std::string* error);
    // The same for a frame handed over later than it was drawn: soundAtFrame is soundFramesWritten()
    // as it was when the frame was drawn.
    bool writeFrame(const unsigned char* rgba, std::int64_t soundAtFrame, std::string* error);
    std::int64_t soundFramesWritten() const { return wav_.framesWritten(); }
    // The normal end: the files get their names.
    bool finish(std::string* error);
    // After Ctrl-C: what was written is closed properly and kept; *where says where it is.
    bool finishInterrupted(std::string* where, std::string* error);
    // After an error: removes what cannot be finished, and only what this render wrote. Frames
    // written before a failure (a full disk) are kept, with their sound cut at the end of the last whole frame, so that
    // frames and sound agree; *kept then says so (empty when nothing was kept).
    void abandon(std::string* kept);

    std::int64_t framesWritten() const { return frames_; }

private:
    OfflineOutputKind kind_ = OfflineOutputKind::None;
    std::string path_;
    VideoFormat format_;
    OfflineOutputNaming naming_;
    FfmpegWriter video_;
    WavWriter wav_;
    PngSequence pngs_;
    FileLock claim_;  // frames: the folder is this render's alone
    std::int64_t frames_ = 0;
    // Frames mode: the sound frames written when each frame came, i.e. up to that frame's start.
    std::vector<std::int64_t> soundAtFrame_;
};
