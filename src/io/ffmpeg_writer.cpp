#include "io/ffmpeg_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/output_target.h"
#include "io/video_container.h"
#include "io/video_probe.h"
#include "os/child_process.h"
#include "os/file_io.h"
#include "os/file_status.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the sound goes to ffmpeg as f32le: native floats on a little-endian machine"
#endif

namespace {

// ffmpeg reads a whole frame in far less; a pipe that takes nothing for this long belongs to an
// ffmpeg that is stuck, and a render must never hang on it.
constexpr int kStallMs = 60000;
// After the input has ended, ffmpeg flushes its encoders and closes the file.
constexpr int kFinishMs = 120000;
// NAME.partial.mp4, NAME.partial-1.mp4, ...: how many kept parts a new render steps over.
constexpr int kPartialNames = 1000;
// ffmpeg's two inputs: the pictures on its standard input, the sound beside them.
constexpr int kVideoInput = 0;
constexpr int kSoundInput = 1;

std::string extensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return "";
    return path.substr(dot);
}

}  // namespace

FfmpegWriter::FfmpegWriter() = default;

FfmpegWriter::~FfmpegWriter() { abandon(); }

std::string FfmpegWriter::partialName(const std::string& path, int n) {
    const std::string extension = extensionOf(path);
    return path.substr(0, path.size() - extension.size()) + ".partial" + (n > 0 ? "-" + std::to_string(n) : "") +
           extension;
}

std::string FfmpegWriter::plainFileArgument(const std::string& path) {
    // The file protocol by name: ffmpeg otherwise reads "-x.mp4" as an option and "pipe:9.mp4" or
    // "a:b.mp4" as a protocol.
    return "file:" + path;
}

std::vector<std::string> FfmpegWriter::arguments(const VideoFormat& f) const {
    std::vector<std::string> a = {
        program_, "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y",
        // picture: raw RGBA, bottom row first, from standard input
        "-f", "rawvideo", "-pix_fmt", "rgba", "-s", std::to_string(f.width) + "x" + std::to_string(f.height), "-r",
        std::to_string(f.fps), "-i", "pipe:0"};
    if (f.withSound) {
        // sound: the mixer's floats from descriptor 3. No probing: ffmpeg opens its inputs
        // one after the other, and probing this one would wait for seconds of sound that only
        // come with later frames.
        const std::vector<std::string> sound = {"-probesize", "32", "-analyzeduration", "0", "-f", "f32le", "-ar",
                                                std::to_string(f.sampleRate), "-ac", std::to_string(f.channels), "-i",
                                                soundInputArgument(), "-map", "0:v", "-map", "1:a"};
        a.insert(a.end(), sound.begin(), sound.end());
    }
    const std::vector<std::string> output = f.withSound ? videoOutputArguments(staged_.path(), f.height)
                                                        : videoOnlyOutputArguments(staged_.path(), f.height, f.fps);
    a.insert(a.end(), output.begin(), output.end());
    a.insert(a.end(), f.extraArguments.begin(), f.extraArguments.end());
    if (!outputFormat_.empty()) {
        a.push_back("-f");
        a.push_back(outputFormat_);
    }
    a.push_back(plainFileArgument(staged_.temporary()));
    return a;
}

std::string FfmpegWriter::soundInputArgument() const {
    const ChildInputName name = child_ != nullptr ? child_->inputName(kSoundInput) : ChildInputName{};
    return name.path.empty() ? "pipe:" + std::to_string(name.descriptor) : plainFileArgument(name.path);
}

void FfmpegWriter::closeInput(int index) {
    bool& open = index == kVideoInput ? videoOpen_ : soundOpen_;
    if (open && child_ != nullptr) child_->closeInput(index);
    open = false;
}

// ffmpeg closed its input: collect it and say how it ended, with its own last word.
std::string FfmpegWriter::stoppedEarly() {
    closeInput(kVideoInput);
    closeInput(kSoundInput);
    std::string how = "ffmpeg stopped early";
    int code = 0;
    std::string ended;
    if (child_ != nullptr && child_->running() && child_->wait(5000, &code, &ended)) how += " (" + ended + ")";
    return failure(how);
}

std::string FfmpegWriter::failure(const std::string& what) const {
    const std::string detail = ffmpegMessage();
    return detail.empty() ? what : what + ": " + detail;
}

std::string FfmpegWriter::ffmpegMessage() const {
    if (child_ == nullptr) return "";
    std::string text = child_->errorTail();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    const size_t newline = text.find_last_of('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

bool FfmpegWriter::start(const std::string& path, const VideoFormat& format, std::string* error) {
    abandon();
    prepare(path, format);
    if (!claimPartial(error)) return false;
    if (!spawn(format, error)) {
        abandon();
        return false;
    }
    return true;
}

void FfmpegWriter::prepare(const std::string& path, const VideoFormat& format) {
    staged_ = StagedPath(path, std::string());
    outputFormat_ = extensionOf(path).empty() ? "mp4" : "";
    frameBytes_ = size_t(format.width) * size_t(format.height) * 4;
    channels_ = format.channels;
    withSound_ = format.withSound;
    // ffmpeg opens the picture input, then reads a whole packet of 1024 sound frames while opening
    // the sound input, before it takes a second frame: enough frames must fit in the queue for that
    // sound to be mixed, at any frame rate.
    const int soundPerFrame = std::max(1, format.sampleRate / std::max(1, format.fps));
    queueFrames_ = size_t(std::max(2, 2048 / soundPerFrame + 2));
    frames_.clear();
    frameOffset_ = 0;
    sound_.clear();
    soundOffset_ = 0;
}

bool FfmpegWriter::claimPartial(std::string* error) {
    const std::string path = staged_.path();
    const std::string notReplaceable = whyNotReplaceable(path);
    if (!notReplaceable.empty()) {
        *error = "cannot write " + path + ": " + notReplaceable;
        return false;
    }
    // A part kept by an earlier, interrupted render is never overwritten: this one takes the first
    // free partial name, created here so that ffmpeg only ever writes a file that is ours.
    int fd = -1;
    const std::string partial = createFresh(partialName, path, kPartialNames, &fd);
    if (partial.empty()) {
        *error = "cannot write " + path + ": cannot create the partial file " + partialName(path) + ": " +
                 (errno == EEXIST ? std::string("too many partial files are kept beside it") : std::strerror(errno));
        return false;
    }
    closeFile(fd);
    staged_ = StagedPath(path, partial);
    // What stands at the name now: only that is replaced when the render is done.
    atStart_ = ownFileStatus(path);
    return true;
}

bool FfmpegWriter::spawn(const VideoFormat& format, std::string* error) {
    child_.reset(new ChildProcess);
    if (!child_->makeInputs(format.withSound ? 2 : 1)) {
        *error = "cannot start " + program_ + ": cannot make the pipes that feed it: " + std::strerror(errno);
        return false;
    }
    // Ctrl-C at the terminal reaches only this program, which then ends ffmpeg's input so that
    // ffmpeg closes the file properly.
    const int spawned = child_->start(arguments(format));
    if (spawned == 0) {
        videoOpen_ = true;
        soundOpen_ = format.withSound;
        return true;
    }
    *error = spawned == ENOENT ? "cannot start " + program_ + ": not found (install ffmpeg, or use --frames)"
                               : "cannot start " + program_ + ": " + std::strerror(spawned);
    return false;
}

// Hands ffmpeg what it takes. Waits only while more than keepFrames frames are queued (or, with
// drainSound, while sound is queued), and then for either pipe, so that ffmpeg never waits for one
// input while this process waits for the other.
bool FfmpegWriter::pump(size_t keepFrames, bool drainSound, std::string* error) {
    for (;;) {
        const bool frameLeft = !frames_.empty();
        const bool soundLeft = soundOffset_ < sound_.size();
        if (!frameLeft && !soundLeft) return true;
        const bool satisfied = frames_.size() <= keepFrames && (!drainSound || !soundLeft);
        std::vector<bool> wanted(withSound_ ? 2 : 1, false), takes;
        wanted[kVideoInput] = frameLeft;
        if (withSound_) wanted[kSoundInput] = soundLeft;
        const int ready = child_->waitForInputs(wanted, &takes, satisfied ? 0 : kStallMs);
        if (ready < 0) {
            *error = failure(std::string("ffmpeg: ") + std::strerror(errno));
            return false;
        }
        if (ready == 0) {
            if (satisfied) return true;  // the rest goes out with a later call
            *error = failure("ffmpeg took no data for " + std::to_string(kStallMs / 1000) + " s");
            return false;
        }
        if (takes[kVideoInput]) {
            std::vector<unsigned char>& front = frames_.front();
            const std::int64_t w =
                child_->writeSome(kVideoInput, front.data() + frameOffset_, front.size() - frameOffset_);
            if (w > 0) {
                frameOffset_ += size_t(w);
                if (frameOffset_ == front.size()) {
                    spare_.push_back(std::move(front));
                    frames_.pop_front();
                    frameOffset_ = 0;
                }
            } else if (w < 0) {
                *error = stoppedEarly();
                return false;
            }
        }
        if (withSound_ && takes[kSoundInput]) {
            const std::int64_t w =
                child_->writeSome(kSoundInput, sound_.data() + soundOffset_, sound_.size() - soundOffset_);
            if (w > 0) {
                soundOffset_ += size_t(w);
            } else if (w < 0) {
                *error = stoppedEarly();
                return false;
            }
        }
        if (soundOffset_ == sound_.size()) {
            sound_.clear();
            soundOffset_ = 0;
        }
    }
}

bool FfmpegWriter::writeSound(const float* samples, std::int64_t frames, std::string* error) {
    if (child_ == nullptr || !child_->running()) {
        *error = "ffmpeg is not running";
        return false;
    }
    if (!withSound_) return true;
    // Drop what has gone out already before the queue grows.
    if (soundOffset_ > 0) {
        sound_.erase(sound_.begin(), sound_.begin() + std::ptrdiff_t(soundOffset_));
        soundOffset_ = 0;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples);
    sound_.insert(sound_.end(), bytes, bytes + size_t(frames) * size_t(channels_) * sizeof(float));
    if (pump(queueFrames_, false, error)) return true;
    abandon();
    return false;
}

bool FfmpegWriter::writeFrame(const unsigned char* rgba, std::string* error) {
    if (child_ == nullptr || !child_->running()) {
        *error = "ffmpeg is not running";
        return false;
    }
    std::vector<unsigned char> copy;
    if (!spare_.empty()) {
        copy = std::move(spare_.back());
        spare_.pop_back();
    }
    copy.assign(rgba, rgba + frameBytes_);
    frames_.push_back(std::move(copy));
    if (pump(queueFrames_, false, error)) return true;
    abandon();
    return false;
}

// All queued frames go out (with sound alongside), then the picture's end-of-file, then the rest of
// the sound, which ffmpeg may need to interleave the last frames.
bool FfmpegWriter::flushAll(std::string* error) {
    if (!pump(0, false, error)) return false;
    closeInput(kVideoInput);
    if (!pump(0, true, error)) return false;
    closeInput(kSoundInput);
    return true;
}

bool FfmpegWriter::closeInputsAndWait(std::string* error) {
    if (child_ == nullptr || !child_->running()) {
        *error = "ffmpeg is not running";
        return false;
    }
    const bool flushed = flushAll(error);
    closeInput(kVideoInput);
    closeInput(kSoundInput);
    int code = 0;
    std::string how;
    if (!child_->wait(flushed ? kFinishMs : 2000, &code, &how)) {
        child_->kill();
        if (flushed) *error = "ffmpeg did not finish the file within " + std::to_string(kFinishMs / 1000) + " s";
        return false;
    }
    if (!flushed) return false;
    if (code == 0) return true;
    if (code < 0)
        *error = failure("ffmpeg was killed by signal " + how);
    else
        *error = failure("ffmpeg failed (" + how + ")");
    return false;
}

// ffmpeg said it succeeded: the file it left must hold a picture. One that does not is kept for a
// look at what went wrong.
bool FfmpegWriter::checkFinishedFile(std::string* error) {
    const std::string partial = staged_.temporary();
    const std::string notAVideo = whyNotAVideo(partial);
    if (notAVideo.empty()) return true;
    *error = failure("ffmpeg reported success, but " + partial + " is no video: " + notAVideo +
                     "; the file is kept as it is");
    staged_.keep();
    return false;
}

bool FfmpegWriter::finish(std::string* error) {
    if (!closeInputsAndWait(error) || !checkFinishedFile(error)) {
        abandon();
        return false;
    }
    const std::string partial = staged_.temporary();
    // Whatever came to stand at the name while the render ran is looked at again before it is
    // replaced.
    const std::string notReplaceable = whyNotReplaceable(staged_.path());
    if (!notReplaceable.empty()) {
        *error = "cannot move " + partial + " to " + staged_.path() + ": " + notReplaceable;
        staged_.keep();
        return false;
    }
    // Another render into the same name that finished first: its file is not replaced unseen.
    if (!sameFile(atStart_, ownFileStatus(staged_.path()))) {
        *error = "cannot move " + partial + " to " + staged_.path() +
                 ": another file came to stand there while this render ran (another render into the same name?); "
                 "this render stays in " +
                 partial;
        staged_.keep();
        return false;
    }
    if (!staged_.commit()) {
        *error = "cannot move " + partial + " to " + staged_.path() + ": " + std::strerror(errno);
        abandon();
        return false;
    }
    return true;
}

bool FfmpegWriter::finishPartial(std::string* kept, std::string* error) {
    kept->clear();
    if (!closeInputsAndWait(error) || !checkFinishedFile(error)) {
        abandon();
        return false;
    }
    *kept = staged_.keep();
    return true;
}

void FfmpegWriter::abandon() {
    closeInput(kVideoInput);
    closeInput(kSoundInput);
    if (child_ != nullptr && child_->running()) {
        child_->terminate();
        int code = 0;
        std::string how;
        if (!child_->wait(5000, &code, &how)) child_->kill();
    }
    child_.reset();
    staged_.discard();
    sound_.clear();
    soundOffset_ = 0;
    frames_.clear();
    frameOffset_ = 0;
}
